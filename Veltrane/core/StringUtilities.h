#pragma once

#include <cstddef>
#include <string>

// Small text helpers. Nothing here depends on a locale: letter case and white space are those of
// ASCII, and bytes from 0x80 up are left as they are.

// Equal when ASCII letter case is ignored, each text taken up to its first NUL.
bool IEquals(const std::string& a, const std::string& b);

// s from its first character that is not white space (blank, tab, LF, VT, FF, CR).
std::string TrimLeftWhitespace(const std::string& s);

// s from its first character for which predicate(c) is false.
template <typename Predicate>
std::string TrimLeft(Predicate predicate, const std::string& s)
{
    std::size_t start = 0;
    while (start < s.size() && predicate(s[start])) {
        ++start;
    }
    return s.substr(start);
}

bool IsBackslash(char c);

// s without one leading and one trailing double quote, where present.
std::string StripQuotes(const std::string& s);

// s with each occurrence of token replaced once; the search goes on after the inserted text, so a
// replacement that holds the token cannot make it loop. An empty token changes nothing.
std::string ReplaceAll(const std::string& s, const std::string& token, const std::string& replacement);
