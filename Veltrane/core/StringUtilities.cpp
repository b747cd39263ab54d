#include "core/StringUtilities.h"

#include <string_view>

#include "core/TextCompare.h"
#include "core/TextScanner.h"

bool IEquals(const std::string& a, const std::string& b)
{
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
        at = result.find(token, at + replacement.size());
    }
    return result;
}

std::size_t Split(const std::string& text, const std::string& delimiters, std::vector<std::string>& list)
{
    std::size_t count = 0;
    std::size_t position = 0;
    for (;;) {
        const std::size_t start = text.find_first_not_of(delimiters, position);
        if (start == std::string::npos) {
            return count;
        }
        const std::size_t end = text.find_first_of(delimiters, start);
        std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::size_t lastKept = piece.find_last_not_of(' ');
        piece.erase(lastKept == std::string::npos ? 0 : lastKept + 1);
        list.push_back(std::move(piece));
        ++count;
        if (end == std::string::npos) {
            return count;
        }
        position = end;
    }
}
