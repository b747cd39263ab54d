/*
 * Implements the temporary-file helpers with plain Win32 calls and standard streams. ScratchFolder
 * builds on MakeFolders and RemoveFolderTree, clearing its folder before use and again on
 * destruction. Folder creation and removals ignore failures. Only TempFolder (and what calls it),
 * WriteFileBytes and MakeFile throw.
 */
#include "TempFiles.h"

#include <windows.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "win32/UniqueHandle.h"

namespace {

void MakeFolders(const std::string& folder)
{
    // Creates each parent in turn, searching from index 3 to pass a drive root such as "C:\". E.g.
    // "C:\a\b" creates "C:\a" and then "C:\a\b". A folder that already exists makes
    // CreateDirectoryA fail, and that is ignored.
    for (std::size_t end = folder.find('\\', 3); end != std::string::npos; end = folder.find('\\', end + 1)) {
        CreateDirectoryA(folder.substr(0, end).c_str(), nullptr);
    }
    CreateDirectoryA(folder.c_str(), nullptr);
}

}  // namespace

std::string TempFolder()
{
    char buffer[MAX_PATH + 1] = {};
    // GetTempPathA gives the length without the zero, or the size it needs when the buffer is too
    // small, so a length at or above the buffer size means no usable path was written.
    const DWORD length = GetTempPathA(sizeof buffer, buffer);
    if (length == 0 || length >= sizeof buffer) {
        throw std::runtime_error("no temporary folder");
    }
    return std::string(buffer, length);
}

std::string UniqueTempPath(const std::string& stem)
{
    // The process id keeps paths apart between processes, and the counter keeps them apart between
    // calls in this one; e.g. stem "log" gives "...\log-1234-1", then "...\log-1234-2".
    static std::atomic<int> counter{0};
    return TempFolder() + stem + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> entries;
    WIN32_FIND_DATAA found;
    // The folder must end in "\" for "*" to list its entries; an invalid handle, as for a missing
    // folder, leaves the list empty.
    const FindHandle search(FindFirstFileA((folder + "*").c_str(), &found));
    if (search) {
        do {
            entries.emplace_back(found.cFileName);
        } while (FindNextFileA(search.Get(), &found));
    }
    return entries;
}

bool PathExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadFileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path)
{
    const std::string text = ReadFileText(path);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file.good()) {
        throw std::runtime_error("test could not write " + path);
    }
}

void RemoveFile(const std::string& path)
{
    // The read-only attribute is cleared first, since DeleteFileA refuses such files. Then
    // whichever call fits the path succeeds: the file deletion or the removal of an empty folder.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
    RemoveDirectoryA(path.c_str());
}

ScratchFolder::ScratchFolder(const std::string& name) : path(TempFolder() + "VeltraneTests\\" + name)
{
    // Cleared first, so that files left by an earlier run do not show up in this test.
    RemoveFolderTree(path);
    MakeFolders(path);
}

ScratchFolder::~ScratchFolder()
{
    RemoveFolderTree(path);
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
    // Makes the parent folders up to the last "\"; the file then gets the two bytes "MZ" as its
    // content.
    MakeFolders(file.substr(0, file.rfind('\\')));
    const FileHandle handle(
        CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle) {
        throw std::runtime_error("test could not make " + file);
    }
    DWORD written = 0;
    WriteFile(handle.Get(), "MZ", 2, &written, nullptr);
    return file;
}

void RemoveFolderTree(const std::string& folder)
{
    WIN32_FIND_DATAA entry;
    FindHandle search(FindFirstFileA((folder + "\\*").c_str(), &entry));
    if (search) {
        do {
            const std::string name = entry.cFileName;
            if (name == "." || name == "..") {
                continue;
            }
            const std::string child = folder + "\\" + name;
            // Subfolders are emptied by recursion first, because RemoveDirectoryA removes only
            // empty folders.
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveFolderTree(child);
            } else {
                SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(child.c_str());
            }
        } while (FindNextFileA(search.Get(), &entry));
    }
    // The search handle is closed before the folder itself is removed, so this function leaves no
    // open handle on it.
    search.Reset();
    RemoveDirectoryA(folder.c_str());
}
