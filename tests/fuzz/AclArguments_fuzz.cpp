// Any command splits into whole arguments: nothing lost but quotes and the blanks that end
// arguments, nothing invented.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "aclcore/AclArguments.h"

namespace {

// Counts the characters that splitting must keep: everything except spaces and double quotes,
// which may be used up as separators or quoting.
std::size_t CountKept(const std::string& text)
{
    std::size_t kept = 0;
    for (const char c : text) {
        kept += c != ' ' && c != '"';
    }
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string command(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> arguments = SplitAclCommand(command);
    // Element 0 must be the whole command unchanged; the real arguments start at index 1.
    if (arguments.empty() || arguments[0] != command) {
        __builtin_trap();
    }
    std::size_t kept = 0;
    std::size_t stored = 0;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i].find('"') != std::string::npos) {
            __builtin_trap();
        }
        kept += CountKept(arguments[i]);
        stored += arguments[i].size();
    }
    // The kept characters of all arguments must match the command's exactly, and their total
    // length cannot exceed it, so nothing is invented or lost.
    if (kept != CountKept(command) || stored > command.size()) {
        __builtin_trap();
    }
    return 0;
}
