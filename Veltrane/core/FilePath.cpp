/*
 * Holds one path text and joins or splits it on PathSeparator without touching the file system.
 */
#include "core/FilePath.h"

#include <cstring>
#include <utility>

#include "core/PathSeparator.h"
#include "core/StringUtilities.h"

FilePath::FilePath(std::string path) : text(std::move(path)) {}

FilePath::FilePath(const std::string& folder, const std::string& name) : text(folder)
{
    EnsureTrailingSeparator();
    // Leading backslashes of name are dropped, so "C:\a\" plus "\b.txt" gives "C:\a\b.txt" with a
    // single separator.
    text += TrimLeft(IsBackslash, name);
}

void FilePath::EnsureTrailingSeparator()
{
    const std::size_t length = std::strlen(PathSeparator);
    if (text.size() >= length && text.compare(text.size() - length, length, PathSeparator) == 0) {
        return;
    }
    text += PathSeparator;
}

FilePath FilePath::Combine(const std::string& name) const
{
    return FilePath(text, name);
}

std::string FilePath::ParentDirectory() const
{
    const std::size_t at = text.rfind(PathSeparator);
    // For "C:\a\b.txt" the last separator is at index 4, which gives "C:\a"; FileNamePart gives
    // "b.txt".
    return at == std::string::npos ? text : text.substr(0, at);
}

std::string FilePath::FileNamePart() const
{
    const std::size_t at = text.rfind(PathSeparator);
    return at == std::string::npos ? text : text.substr(at + std::strlen(PathSeparator));
}
