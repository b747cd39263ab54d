// Command lines, -CMD texts and ProgIDs of any shape. The profile rewrite always ends with the
// closing quote, one blank and the parsed rest, and the new path always has its opening quote;
// the root prefixes are taken only in upper case; token expansion and the ProgID number never
// read past their text, and the last token pass leaves none of its token behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/AccessCommandLine.h"

namespace {

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input splits at its first NUL into the command line and the parsed rest.
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string line = input.substr(0, split);
    const std::string parsed = split == std::string::npos ? std::string() : input.substr(split + 1);

    const std::string rewritten = WindowsProfileCommandLine(line, "C:\\Local", parsed);
    Check(EndsWith(rewritten, "\" " + parsed));
    if (line.find(':') == std::string::npos) {
        Check(rewritten.rfind("\"C:\\Local\\", 0) == 0);
    }
    // The new path is quoted on both sides: its file name holds no "\", so the last one before
    // the closing quote ends the folder, and a quote stands right before the folder.
    const std::string head = rewritten.substr(0, rewritten.size() - parsed.size() - 2);
    const std::size_t lastBackslash = head.rfind('\\');
    Check(lastBackslash != std::string::npos && lastBackslash >= 9);
    Check(head.compare(lastBackslash - 9, 10, "\"C:\\Local\\") == 0);

    const CommandKey key = ParseCommandKey(line);
    Check(key.key.size() <= line.size());
    if (key.currentUser) {
        Check(line.find("HKCU\\") <= 1);
    }

    const std::string expanded = ExpandTokens(line, parsed, "user", "C:\\Local");
    // The last pass leaves none of its token: its replacement holds no '%' to start a new one.
    Check(expanded.find("%LOCALAPPDATA%") == std::string::npos);

    std::string replaced = line;
    ReplaceAllInPlace(replaced, parsed, parsed + parsed);
    ProgIdNumber(line);
    KeepsObjectLibrary(line, parsed);
    QuorbelCandidate(line);
    return 0;
}
