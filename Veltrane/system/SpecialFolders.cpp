#include "system/SpecialFolders.h"

#include <windows.h>

#include <shlobj.h>

#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "win32/SystemLibrary.h"
#include "win32/RegistryPrimitives.h"
#include "win32/SystemError.h"
#include "win32/UniqueHandle.h"

namespace {

using SHGetFolderPathAFunction = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);
using SHGetKnownFolderPathFunction = HRESULT(WINAPI*)(const GUID&, DWORD, HANDLE, PWSTR*);

// The shell's names of the folders, for its known-folder call.
const GUID LocalAppDataId = {0xF1B32785, 0x6FBA, 0x4FCF, {0x9D, 0x55, 0x7B, 0x8E, 0x7F, 0x15, 0x70, 0x91}};
const GUID ProgramFilesCommonId = {0xF7F1ED05, 0x9F6D, 0x47A2, {0xAA, 0xAE, 0x29, 0xD3, 0x17, 0xC6, 0xF0, 0x66}};
const GUID DesktopId = {0xB4BFCC3A, 0xDB2C, 0x424C, {0xB0, 0x29, 0x7F, 0xE9, 0x9A, 0x87, 0xC6, 0x41}};

// The wide text in the ANSI code page, sized from the text; nothing when a character has no
// ANSI form, since a path with a stand-in character would name another folder.
std::optional<std::string> Narrow(const wchar_t* wide)
{
    BOOL lossy = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, &lossy);
    if (size <= 0 || lossy) {
        return std::nullopt;
    }
    std::vector<char> buffer(static_cast<std::size_t>(size));
    if (WideCharToMultiByte(CP_ACP, 0, wide, -1, buffer.data(), size, nullptr, nullptr) != size) {
        return std::nullopt;
    }
    return std::string(buffer.data());
}

// A folder of any length from the shell's known-folder call (Windows Vista on): the ANSI calls
// below stop at MAX_PATH and give nothing for a longer folder. Nothing when Windows lacks the
// call or cannot give the folder.
std::optional<std::string> KnownFolder(const GUID& id)
{
    const ModuleHandle shell32 = LoadSystemLibrary("shell32.dll");
    const auto getKnownFolderPath = ProcAddress<SHGetKnownFolderPathFunction>(shell32.Get(), "SHGetKnownFolderPath");
    if (!getKnownFolderPath) {
        return std::nullopt;
    }
    // The call's buffer is freed whether it succeeded or not.
    ComTaskMemory<PWSTR> wide;
    const HRESULT result = getKnownFolderPath(id, 0, nullptr, wide.Receive());
    if (SUCCEEDED(result) && wide) {
        return Narrow(wide.Get());
    }
    return std::nullopt;
}

std::string FolderText(int folderId)
{
    char buffer[MAX_PATH + 1] = {};
    GetFolderPath(folderId, buffer);
    return std::string(buffer);
}

}  // namespace

void GetFolderPath(int folderId, char* buffer)
{
    const ModuleHandle shell32 = LoadSystemLibrary("shell32.dll");
    if (const auto getFolderPath = ProcAddress<SHGetFolderPathAFunction>(shell32.Get(), "SHGetFolderPathA")) {
        getFolderPath(nullptr, folderId, nullptr, SHGFP_TYPE_CURRENT, buffer);
        return;
    }
    FolderPathFromRegistry(folderId, buffer);
}

void FolderPathFromRegistry(int folderId, char* buffer)
{
    // The registry knows only the common files folder; any other folder stays unknown.
    if (folderId != CSIDL_PROGRAM_FILES_COMMON) {
        return;
    }
    std::string folder;
    if (ReadRegString(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", "CommonFilesDir", folder) !=
        ERROR_SUCCESS) {
        return;
    }
    // A shortened folder would be a different folder: a text that does not fit is not used.
    if (folder.size() < MAX_PATH) {
        std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    }
}

std::string CommonFilesFolder()
{
    if (auto folder = KnownFolder(ProgramFilesCommonId)) {
        return *folder;
    }
    return FolderText(CSIDL_PROGRAM_FILES_COMMON);
}

std::string LocalAppDataFolder()
{
    if (auto folder = KnownFolder(LocalAppDataId)) {
        return *folder;
    }
    return FolderText(CSIDL_LOCAL_APPDATA);
}

std::string LocalAppDataOrFailed()
{
    if (auto folder = KnownFolder(LocalAppDataId)) {
        return *folder;
    }
    char buffer[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer))) {
        return "Failed";
    }
    return std::string(buffer);
}

std::string DesktopFolder()
{
    if (auto folder = KnownFolder(DesktopId)) {
        return *folder;
    }
    char buffer[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathA(nullptr, buffer, CSIDL_DESKTOPDIRECTORY, FALSE)) {
        return std::string();
    }
    return std::string(buffer);
}

std::string TempDirectory()
{
    char buffer[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(MAX_PATH + 1, buffer);
    if (length > MAX_PATH + 1) {
        throw std::runtime_error(
            "GetTempPath returned a path larger than MAX_PATH + 1, which the documentation says it shouldn't do.");
    }
    if (length == 0) {
        throw std::runtime_error(LastErrorText());
    }
    return std::string(buffer, length);
}

std::string TempPathOrEmpty()
{
    const DWORD needed = GetTempPathA(0, nullptr);
    if (needed == 0) {
        return std::string();
    }
    std::vector<char> buffer(needed, '\0');
    const DWORD length = GetTempPathA(needed, buffer.data());
    if (length == 0 || length >= needed) {
        return std::string();
    }
    return std::string(buffer.data(), length);
}
