#pragma once

#include <string>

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
