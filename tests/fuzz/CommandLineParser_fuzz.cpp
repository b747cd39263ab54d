// Any command line either parses or fails with the scanner's message; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/CommandLineParser.h"
#include "core/SecretMask.h"
#include "core/StringLog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    StringLog log;
    CommandLineParser parser(log);
    CommandLineOptions options;
    try {
        parser.Parse(line, options);
        // What is left for Access is a tail of the line.
        const std::string rest = options.GetParsedCommandLine();
        if (rest.size() > line.size() || line.compare(line.size() - rest.size(), rest.size(), rest) != 0) {
            __builtin_trap();
        }
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).rfind("Expected next character to be '", 0) != 0) {
            __builtin_trap();
        }
    }
    // A masked line has nothing left to mask.
    const std::string masked = MaskSecrets(line);
    if (MaskSecrets(masked) != masked) {
        __builtin_trap();
    }
    return 0;
}
