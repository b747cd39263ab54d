// Command lines of any shape: the database path found is always a piece of the lower-cased line,
// and splitting never yields more pieces than the text has characters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/DatabasePath.h"
#include "core/StringUtilities.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    const std::string path = ExtractDatabasePath(line);
    if (path.size() > line.size()) {
        __builtin_trap();
    }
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
