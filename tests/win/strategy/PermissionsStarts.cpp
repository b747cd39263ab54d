/*
 * Records each start of the permissions program in a fixed file on drive C:, named to that program
 * through STANDIN_PERMISSIONS_RECORD while this object lives. Deleting the file on construction
 * and destruction keeps one object's starts apart from another's.
 */
#include "PermissionsStarts.h"

#include <windows.h>

#include <fstream>
#include <iterator>

PermissionsStarts::PermissionsStarts()
    : file("C:\\strategy-permissions-starts.txt"), record("STANDIN_PERMISSIONS_RECORD", file)
{
    // Removes any record from an earlier object, so Starts reports only the starts made during
    // this one's life.
    DeleteFileA(file.c_str());
}

PermissionsStarts::~PermissionsStarts()
{
    DeleteFileA(file.c_str());
}

// Returns the text after the first tab of each newline-ended line, so "1\t-x\n" gives "-x". A line
// without a tab is kept whole, because npos + 1 wraps to 0, and a missing file gives an empty
// list.
std::vector<std::string> PermissionsStarts::Starts() const
{
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> starts;
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
        const std::string line = text.substr(begin, end - begin);
        starts.push_back(line.substr(line.find('\t') + 1));
    }
    return starts;
}
