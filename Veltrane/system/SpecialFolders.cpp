#include "system/SpecialFolders.h"

#include <windows.h>

#include <shlobj.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "win32/SystemLibrary.h"
#include "win32/RegistryPrimitives.h"
#include "win32/SystemError.h"

namespace {

using SHGetFolderPathAFunction = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);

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
    return FolderText(CSIDL_PROGRAM_FILES_COMMON);
}

std::string LocalAppDataFolder()
{
    return FolderText(CSIDL_LOCAL_APPDATA);
}

std::string LocalAppDataOrFailed()
{
    char buffer[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer))) {
        return "Failed";
    }
    return std::string(buffer);
}

std::string DesktopFolder()
{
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
