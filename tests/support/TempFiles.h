#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The temporary folder and files in it, through the plain Windows calls.

// The temporary folder, ending in "\".
std::string TempFolder();
// A path in the temporary folder that no other test of this process uses.
std::string UniqueTempPath(const std::string& stem);
// The names in a folder given with its trailing "\" ("." and ".." included), in listing order.
std::vector<std::string> FolderEntries(const std::string& folder);

// Whether anything (file or folder) is at the path.
bool PathExists(const std::string& path);
std::string ReadFileText(const std::string& path);
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);
// Replaces the file's content; throws when it cannot be written.
void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
// Removes a file (read-only too) or an empty folder at the path, whichever is there.
void RemoveFile(const std::string& path);
// Removes the folder with everything in it, read-only files too, as far as it can.
void RemoveFolderTree(const std::string& folder);

// A folder of a test's own in the temporary folder, removed with everything in it when the test
// ends.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path; }
    // Makes the file (and its folders) below this folder, with a little content; gives its path.
    std::string MakeFile(const std::string& relativePath) const;
    std::string MakeFolder(const std::string& relativePath) const;

private:
    std::string path;
};
