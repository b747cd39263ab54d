/*
 * Appends one block per run, framed by separator lines, to the desktop log file, with secrets
 * masked and each line ended by CRLF; the FileHandle member closes the file after the destructor
 * writes the closing separator.
 */
#include "app/TextLog.h"

#include "core/FilePath.h"
#include "win32/FileSystem.h"
#include "app/LogFileName.h"
#include "core/SecretMask.h"
#include "system/SpecialFolders.h"

namespace {

const std::string separatorLine(51, '=');
const std::string lineEnd = "\r\n";

}  // namespace

TextLog::TextLog()
{
    const std::string desktop = DesktopFolder();
    if (desktop.empty()) {
        return;
    }
    fileName = FilePath(desktop, LogFileName).ToString();
    // OPEN_ALWAYS keeps an existing log, and the seek to its end below makes new writes append.
    file.Reset(CreateFileA(fileName.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return;
    }
    SetFilePointer(file.Get(), 0, nullptr, FILE_END);
    Write(separatorLine);
}

TextLog::~TextLog()
{
    if (!file) {
        return;
    }
    Write(separatorLine);
    Write(lineEnd);
}

bool TextLog::Write(const std::string& line)
{
    if (!WriteRaw(MaskSecrets(line))) {
        return false;
    }
    WriteRaw(lineEnd);
    return true;
}

bool TextLog::WriteRaw(const std::string& text)
{
    return file && WriteAll(file.Get(), text.data(), text.size());
}
