/*
 * Provides the program's ASCII-only case helpers on top of shared/TextCompare.h, and splits text
 * at a single separator character.
 */
#include "aclcore/AclText.h"

#include "shared/TextCompare.h"

char AclToLower(char c)
{
    return AsciiToLower(c);
}

char AclToUpper(char c)
{
    return AsciiToUpper(c);
}

bool AclEqualsIgnoreCase(std::string_view a, std::string_view b)
{
    return EqualsIgnoreCase(a, b);
}

bool AclStartsWith(std::string_view text, char first)
{
    return !text.empty() && text.front() == first;
}

std::string AclUpperCase(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper) {
        c = AclToUpper(c);
    }
    return upper;
}

void SplitAtSeparator(std::string_view text, char separator, std::vector<std::string>& result)
{
    // The caller's vector is emptied first, so it can be reused.
    result.clear();
    std::size_t position = 0;
    for (std::size_t found = text.find(separator, position); found != std::string_view::npos;
         found = text.find(separator, position)) {
        result.emplace_back(text.substr(position, found - position));
        position = found + 1;
    }
    // Empty text gives no pieces; "a;;b" gives "a", "" and "b".
    if (position < text.size()) {
        result.emplace_back(text.substr(position));
    }
}
