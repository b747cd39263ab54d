/*
 * Gives each test a folder at VeltraneTests\\<name> under the temporary folder. Any leftover from
 * an earlier run is removed before the folder is made, and the destructor removes it again.
 * Failures inside RemoveTree and MakeFolders are ignored; only a missing temporary folder or a
 * file that cannot be made throws.
 */
#include "ScratchFolder.h"

#include <windows.h>

#include <stdexcept>
#include <vector>

namespace {

void RemoveTree(const std::string& folder)
{
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = entry.cFileName;
            if (name == "." || name == "..") {
                continue;
            }
            const std::string child = folder + "\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                // Clears attributes such as read-only first, because DeleteFileA refuses a
                // read-only file.
                SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(child.c_str());
            }
        } while (FindNextFileA(search, &entry));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

void MakeFolders(const std::string& folder)
{
    // Starts at index 3 to step over the drive root. For "C:\\T\\a\\b" it makes "C:\\T", then
    // "C:\\T\\a", and the last call makes the whole path; for folders that already exist the call
    // simply fails.
    for (std::size_t end = folder.find('\\', 3); end != std::string::npos; end = folder.find('\\', end + 1)) {
        CreateDirectoryA(folder.substr(0, end).c_str(), nullptr);
    }
    CreateDirectoryA(folder.c_str(), nullptr);
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& name)
{
    char temp[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(sizeof temp, temp);
    // GetTempPathA returns 0 on failure and the needed size when the buffer is too small, so a
    // length that does not fit is refused.
    if (length == 0 || length >= sizeof temp) {
        throw std::runtime_error("no temporary folder");
    }
    path = std::string(temp, length) + "VeltraneTests\\" + name;
    RemoveTree(path);
    MakeFolders(path);
}

ScratchFolder::~ScratchFolder()
{
    RemoveTree(path);
}

std::string ScratchFolder::MakeFolder(const std::string& relativePath) const
{
    const std::string folder = path + "\\" + relativePath;
    MakeFolders(folder);
    return folder;
}

std::string ScratchFolder::MakeFile(const std::string& relativePath) const
{
    const std::string file = path + "\\" + relativePath;
    // Makes the parent folders up to the last backslash; CREATE_ALWAYS then replaces any file that
    // is already there.
    MakeFolders(file.substr(0, file.rfind('\\')));
    HANDLE handle = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("test could not make " + file);
    }
    DWORD written = 0;
    WriteFile(handle, "MZ", 2, &written, nullptr);
    CloseHandle(handle);
    return file;
}
