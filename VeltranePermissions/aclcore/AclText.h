#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text helpers of the permissions program. Letter case is folded for the ASCII letters only,
// whatever the locale, as the C runtime's _stricmp does: the shared rule of shared/TextCompare.h,
// under the names this program uses.
char AclToLower(char c);
char AclToUpper(char c);
bool AclEqualsIgnoreCase(std::string_view a, std::string_view b);
bool AclStartsWith(std::string_view text, char first);
std::string AclUpperCase(std::string_view text);

// The pieces of `text` between occurrences of `separator`, possibly empty. A leading separator
// gives an empty first piece; a trailing one adds no empty piece, so "n:" split at ':' is "n".
void SplitAtSeparator(std::string_view text, char separator, std::vector<std::string>& result);
