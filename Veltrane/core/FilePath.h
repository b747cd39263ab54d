#pragma once

#include <string>

// One path text, of a file or a folder. It is joined with exactly one separator, keeps its letter
// case and checks nothing until asked, so it may name something that does not exist.
class FilePath {
public:
    // Keeps the text unchanged.
    explicit FilePath(std::string path);
    // The folder, one separator, then the name without its leading backslashes.
    FilePath(const std::string& folder, const std::string& name);

    // Appends the separator unless the text already ends with it; "" becomes "\".
    void EnsureTrailingSeparator();
    // This path joined with name as by the two-part constructor; this path stays unchanged.
    FilePath Combine(const std::string& name) const;
    // The text before the last separator; the whole text when it holds none.
    std::string ParentDirectory() const;
    // The text after the last separator; the whole text when it holds none.
    std::string FileNamePart() const;
    // The text names something that exists and is not a folder. Asks Windows, so it is defined in
    // system/FilePathWin32.cpp and exists only in the Windows build.
    bool IsExistingFile() const;
    std::string ToString() const { return text; }

private:
    std::string text;
};
