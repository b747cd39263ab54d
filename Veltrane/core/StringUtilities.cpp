/*
 * Implements the ASCII-only text helpers declared in the header.
 */
#include "core/StringUtilities.h"

#include <string_view>

#include "shared/TextCompare.h"
#include "core/TextScanner.h"

bool IEquals(const std::string& a, const std::string& b)
{
    // The c_str views stop at the first NUL, so "ab\0x" equals "AB".
    return EqualsIgnoreCase(std::string_view(a.c_str()), std::string_view(b.c_str()));
}

std::string TrimLeftWhitespace(const std::string& s)
{
    return TrimLeft(IsSpace, s);
}

bool IsBackslash(char c)
{
    return c == '\\';
}

std::string StripQuotes(const std::string& s)
{
    std::string copy = s;
    // A lone quote becomes "": the first check removes it, and the second finds the text empty.
    if (!copy.empty() && copy.front() == '"') {
        copy.erase(0, 1);
    }
    if (!copy.empty() && copy.back() == '"') {
        copy.pop_back();
    }
    return copy;
}

std::string ReplaceAll(const std::string& s, const std::string& token, const std::string& replacement)
{
    std::string result = s;
    if (token.empty()) {
        return result;
    }
    std::size_t at = result.find(token);
    while (at != std::string::npos) {
        result.replace(at, token.size(), replacement);
        // The search resumes after the inserted text, so ReplaceAll("a", "a", "aa") gives "aa"
        // once instead of growing without end.
        at = result.find(token, at + replacement.size());
    }
    return result;
}
