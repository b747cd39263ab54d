/*
 * Pure string rules for Access's command line: splitting the -CMD text into a root and a key,
 * joining and rewriting command lines, expanding environment tokens, and reading the numbers of
 * ProgIDs. Callers pass in every registry, environment and path value, and each function builds
 * its result from its arguments alone, so no call depends on another having run first.
 * ProgIdNumber and KeepsObjectLibrary rest on the file-local LeadingInteger, and the path rules
 * rest on FilePath and the string helpers.
 */
#include "core/AccessCommandLine.h"

#include <climits>

#include "core/DatabasePath.h"
#include "core/FilePath.h"
#include "core/StringUtilities.h"

namespace {

const std::string LocalMachinePrefix = "HKLM\\";
const std::string CurrentUserPrefix = "HKCU\\";
// Only the length is used: the first 19 characters are dropped whatever they hold, so
// "Access.Application.12" leaves "12".
constexpr std::size_t ProgIdPrefixLength = 19;  // "Access.Application."
constexpr int ObjectLibraryThreshold = 14;

bool StartsWith(const std::string& text, const std::string& prefix)
{
    // Position 0 is always valid, and compare only looks at what text has there, so a text shorter
    // than prefix gives false rather than throwing.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// atoi's reading, without its undefined overflow: a number beyond int saturates.
int LeadingInteger(const std::string& text)
{
    std::size_t i = 0;
    // Skips the same characters as isspace in the C locale: blank, tab, line feed, vertical tab,
    // form feed and carriage return.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping at INT_MAX + 1 keeps the value inside long long and still lets a minus sign
        // reach INT_MIN: "-99999999999" gives -2147483648, and "99999999999" gives INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<int>(value);
}

}  // namespace

void ReplaceAllInPlace(std::string& text, const std::string& token, const std::string& replacement)
{
    if (token.empty()) {
        return;
    }
    std::size_t at = text.find(token);
    while (at != std::string::npos) {
        text.replace(at, token.size(), replacement);
        // The search resumes after the inserted text: replacing "%A%" by "x%A%" in "%A%" gives
        // "x%A%" once and stops, where searching from at itself would never end.
        at = text.find(token, at + replacement.size());
    }
}

CommandKey ParseCommandKey(const std::string& cmdText)
{
    CommandKey result;
    result.key = StripQuotes(cmdText);
    if (StartsWith(result.key, LocalMachinePrefix)) {
        result.key.erase(0, LocalMachinePrefix.size());
    } else if (StartsWith(result.key, CurrentUserPrefix)) {
        result.currentUser = true;
        result.key.erase(0, CurrentUserPrefix.size());
    }
    return result;
}

std::string TitleKey(const std::string& commandKey)
{
    return commandKey + "\\Run-Time Options";
}

std::string JoinAccessCommandLine(bool fromRegistry, const std::string& registryCommand, const std::string& parsed)
{
    return fromRegistry ? registryCommand + " " + parsed : parsed;
}

std::string WindowsProfileCommandLine(const std::string& commandLine, const std::string& folder,
                                      const std::string& parsed)
{
    const std::string fileName = FilePath(ExtractDatabasePath(commandLine)).FileNamePart();
    FilePath newPath(folder);
    newPath.EnsureTrailingSeparator();
    const std::string path = newPath.ToString() + TrimLeft(IsBackslash, fileName);

    // Example: in "\"C:\\db\\a.mdb\" /x" the last ':' is at index 2, so the prefix is "\"",
    // everything before the drive letter; it already ends in a quote and gets no second one.
    const std::size_t colon = commandLine.rfind(':');
    std::string prefix;
    // A colon at index 0 would make colon - 1 wrap around, and one at index 1 would keep nothing
    // anyway, so both leave the prefix empty.
    if (colon != std::string::npos && colon >= 2) {
        prefix = commandLine.substr(0, colon - 1);
    }
    // The new path always ends in a quote: it opens its own unless the old path's opening quote
    // stands right before it (nothing names a drive, the drive letter starts the line, or the
    // old path was not quoted).
    if (prefix.empty() || prefix.back() != '"') {
        prefix += '"';
    }
    return prefix + path + "\" " + parsed;
}

std::string ExpandTokens(std::string commandLine, const std::string& appData, const std::string& userName,
                         const std::string& localAppData)
{
    // "%APPDATA%" never matches inside "%LOCALAPPDATA%", because the character before APPDATA
    // there is L, not %.
    ReplaceAllInPlace(commandLine, "%APPDATA%", appData);
    ReplaceAllInPlace(commandLine, "%USERNAME%", userName);
    ReplaceAllInPlace(commandLine, "%LOCALAPPDATA%", localAppData);
    return commandLine;
}

std::string QuorbelCandidate(const std::string& secFile)
{
    return FilePath(FilePath(secFile).ParentDirectory(), "quorbel.exe").ToString();
}

int ProgIdNumber(const std::string& progId)
{
    // A text of exactly 19 characters would leave an empty rest, and returning 0 here gives the
    // same result LeadingInteger would give for it.
    if (progId.size() <= ProgIdPrefixLength) {
        return 0;
    }
    return LeadingInteger(progId.substr(ProgIdPrefixLength));
}

bool KeepsObjectLibrary(const std::string& curVerBefore, const std::string& curVerAfter)
{
    if (curVerBefore.empty() || curVerAfter.empty()) {
        return false;
    }
    const int before = ProgIdNumber(curVerBefore);
    const int after = ProgIdNumber(curVerAfter);
    // Example: a before of "Access.Application.12" and an after of "Access.Application.13" give 12
    // <= 13 and 13 < 14, so true; an after of 14 or more, or a drop from 12 to 11, gives false.
    return before <= after && after < ObjectLibraryThreshold;
}
