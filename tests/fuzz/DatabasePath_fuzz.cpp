// Command lines of any shape. The database path found is a piece of the lower-cased line with
// its leading white space removed: it ends with the first extension of the list whose first
// occurrence lies past the first character, exactly at that occurrence, and starts just after
// the nearest double quote before it or at the first character. No such extension, no path.
// Splitting never yields more pieces than the text has characters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/DatabasePath.h"
#include "core/StringUtilities.h"
#include "shared/SplitText.h"

namespace {

constexpr std::string_view extensions[] = {
    ".accde", ".accdb", ".accdr", ".accdc", ".mde", ".mdb", ".ade", ".adp", ".mdw",
};

// The line as the path is cut from it: A to Z lowered, nothing else changed, leading white
// space (in the C locale's sense) removed.
std::string LoweredAndTrimmed(std::string_view line)
{
    std::string lowered(line);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    const std::size_t first = lowered.find_first_not_of(" \t\n\v\f\r");
    return first == std::string::npos ? std::string() : lowered.substr(first);
}

void CheckDatabasePath(std::string_view line)
{
    const std::string path = ExtractDatabasePath(std::string(line));
    const std::string text = LoweredAndTrimmed(line);

    std::string_view winner;
    std::size_t winnerAt = std::string::npos;
    for (std::string_view extension : extensions) {
        const std::size_t at = text.find(extension);
        if (at != std::string::npos && at != 0) {
            winner = extension;
            winnerAt = at;
            break;
        }
    }
    if (winner.empty()) {
        if (!path.empty()) {
            __builtin_trap();
        }
        return;
    }

    // The path ends exactly at the winning extension's first occurrence.
    const std::size_t end = winnerAt + winner.size();
    if (path.size() < winner.size() || path.size() > end) {
        __builtin_trap();
    }
    const std::size_t start = end - path.size();
    if (text.compare(start, path.size(), path) != 0) {
        __builtin_trap();
    }
    // It starts after the nearest quote before the extension, or at the first character.
    const std::string_view body = std::string_view(text).substr(start, winnerAt - start);
    if (body.find('"') != std::string_view::npos || (start != 0 && text[start - 1] != '"')) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    CheckDatabasePath(line);

    std::vector<std::string> pieces;
    const std::size_t count = Split(line, " ;,", pieces);
    if (count != pieces.size() || count > line.size()) {
        __builtin_trap();
    }
    const std::string replaced = ReplaceAll(line, "a", "aa");
    if (replaced.size() < line.size()) {
        __builtin_trap();
    }
    return 0;
}
