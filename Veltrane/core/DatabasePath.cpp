/*
 * Finds the database file named in an Access command line by searching a lower-cased, left-trimmed
 * copy for known extensions.
 */
#include "core/DatabasePath.h"

#include "core/StringUtilities.h"
#include "shared/TextCompare.h"

namespace {

const char* const databaseExtensions[] = {
    ".accde", ".accdb", ".accdr", ".accdc", ".mde", ".mdb", ".ade", ".adp", ".mdw",
};

}  // namespace

std::string ExtractDatabasePath(const std::string& commandLine) noexcept
{
    try {
        std::string lowered = commandLine;
        for (char& c : lowered) {
            c = AsciiToLower(c);
        }
        const std::string text = TrimLeftWhitespace(lowered);
        // Extensions are tried in list order, not text order: "a.mdb b.accdb" finds ".accdb" first
        // and, with no quote, returns the whole "a.mdb b.accdb".
        for (const char* extension : databaseExtensions) {
            const std::size_t at = text.find(extension);
            // An extension at the very start has no file name in front of it.
            if (at == std::string::npos || at == 0) {
                continue;
            }
            // For "\"c:\my db.mdb\" /x" the quote at 0 gives start 1 and the result c:\my db.mdb;
            // at is above 0, so at - 1 is a valid index.
            const std::size_t quote = text.rfind('"', at - 1);
            const std::size_t start = quote == std::string::npos ? 0 : quote + 1;
            return text.substr(start, at - start) + extension;
        }
        return std::string();
    } catch (...) {
        return std::string();
    }
}
