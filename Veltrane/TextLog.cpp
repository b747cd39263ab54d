/*
 * Appends one block per run, framed by separator lines, to a log file on the desktop. The
 * constructor opens or creates the file and seeks to its end, Write masks secrets and adds CRLF,
 * and the destructor closes the block and the handle. Without a desktop folder or an open file,
 * file stays INVALID_HANDLE_VALUE and writes return false.
 */
#include "TextLog.h"

#include "FilePath.h"
#include "LogFileName.h"
#include "SecretMask.h"
#include "SpecialFolders.h"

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
    file = CreateFileA(fileName.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    SetFilePointer(file, 0, nullptr, FILE_END);
    Write(separatorLine);
}

TextLog::~TextLog()
{
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    Write(separatorLine);
    Write(lineEnd);
    CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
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
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    // WriteFile takes a DWORD count; a line longer than that is written in pieces.
    std::size_t offset = 0;
    do {
        const std::size_t remaining = text.size() - offset;
        // Pieces are capped at 0x40000000 bytes so the count fits a DWORD; an empty string still
        // makes one zero-length write.
        const DWORD chunk = remaining > 0x40000000u ? 0x40000000u : static_cast<DWORD>(remaining);
        DWORD written = 0;
        if (!WriteFile(file, text.data() + offset, chunk, &written, nullptr) || written != chunk) {
            return false;
        }
        offset += chunk;
    } while (offset < text.size());
    return true;
}
