// The registry and file side of RegistryValueSet; its text and format handling is portable
// (core/RegistryValueSet.cpp).
#include "core/RegistryValueSet.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/CaptureFileCipher.h"
#include "core/CaptureFileFormat.h"
#include "win32/FileSystem.h"
#include "win32/UniqueHandle.h"
#include "win32/RegistryPrimitives.h"
#include "win32/RegistryRootHandle.h"
#include "system/SpecialFolders.h"

namespace {

bool IsMissingFileError(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::string ErrorSuffix(DWORD error)
{
    return " (error " + std::to_string(error) + ")";
}

// Reads exactly bytes.size() bytes: 0, the read's error, or ERROR_HANDLE_EOF when the file
// ends early.
DWORD ReadAll(HANDLE file, std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        DWORD read = 0;
        if (!ReadFile(file, bytes.data() + done, piece, &read, nullptr)) {
            return GetLastError();
        }
        if (read == 0) {
            return ERROR_HANDLE_EOF;
        }
        done += read;
    }
    return ERROR_SUCCESS;
}

}  // namespace

void RegistryValueSet::CaptureAll()
{
    for (RegistryValue& value : values) {
        const HKEY root = RegistryRootHandle(value.root);
        value.type = RegistryValue::TypeString;
        LONG status = ReadRegString(root, value.key.c_str(), value.valueName.c_str(), value.text);
        if (status == ERROR_INVALID_DATA) {
            value.type = RegistryValue::TypeDword;
            DWORD number = 0;
            status = ReadRegDword(root, value.key.c_str(), value.valueName.c_str(), number);
            if (status == ERROR_SUCCESS) {
                value.number = number;
            }
        }
        value.hasValue = status == ERROR_SUCCESS;
    }
    if (fileBacked) {
        SaveCaptureFile(CaptureText());
    }
}

std::string RegistryValueSet::CaptureFilePath()
{
    return TempPathOrEmpty() + CaptureFileName;
}

bool RegistryValueSet::SaveCaptureFile(const std::string& text)
{
    const std::string path = CaptureFilePath();

    // Whatever is at the path goes first and the file is then made new, so a file or link
    // planted there is replaced, never written through; and a capture that fails leaves no
    // older file behind to be restored later by mistake.
    if (!DeleteFileA(path.c_str())) {
        const DWORD error = GetLastError();
        if (!IsMissingFileError(error)) {
            log->Write("Couldn't remove the old capture file '" + path + "'" + ErrorSuffix(error) + "; nothing saved");
            return false;
        }
    }
    if (text.size() > CaptureFileSizeLimit) {
        log->Write("Capture text too large to save: " + std::to_string(text.size()) + " bytes");
        return false;
    }

    const std::vector<std::uint8_t> bytes = EncipherCaptureText(text);
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_HIDDEN, nullptr));
    if (!file) {
        log->Write("Couldn't create the capture file '" + path + "'" + ErrorSuffix(GetLastError()));
        return false;
    }
    if (!WriteAll(file.Get(), bytes.data(), bytes.size()) || !FlushFileBuffers(file.Get()) || !file.Close()) {
        const DWORD error = GetLastError();
        file.Close();
        DeleteFileA(path.c_str());
        log->Write("Couldn't write the capture file '" + path + "'" + ErrorSuffix(error) +
                   "; the partial file was removed");
        return false;
    }
    return true;
}

void RegistryValueSet::LoadCaptureFile()
{
    const std::string path = CaptureFilePath();
    FileHandle file(
        CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        // No file is the normal case of a restore without a capture: nothing to say.
        const DWORD error = GetLastError();
        if (!IsMissingFileError(error)) {
            log->Write("Couldn't open the capture file '" + path + "'" + ErrorSuffix(error) + "; nothing restored");
        }
        return;
    }

    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size)) {
        log->Write("Couldn't read the capture file '" + path + "'" + ErrorSuffix(GetLastError()) +
                   "; nothing restored, the file is kept");
        return;
    }
    if (size.QuadPart < 0 || !IsCaptureFileSize(static_cast<std::uint64_t>(size.QuadPart))) {
        log->Write("The capture file '" + path + "' is corrupt (" + std::to_string(size.QuadPart) +
                   " bytes); nothing restored, the file is kept");
        return;
    }

    // Only a file read whole is applied, and only then deleted: a failed read keeps the one copy.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
    if (const DWORD error = ReadAll(file.Get(), bytes); error != ERROR_SUCCESS) {
        log->Write("Couldn't read the capture file '" + path + "' completely" + ErrorSuffix(error) +
                   "; nothing restored, the file is kept");
        return;
    }
    file.Close();

    ParseCaptureData(bytes.size(), bytes.data());
    if (!DeleteFileA(path.c_str())) {
        log->Write("Couldn't delete the capture file '" + path + "'" + ErrorSuffix(GetLastError()));
    }
}
