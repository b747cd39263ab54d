#pragma once

#include <string_view>

// Case-insensitive comparison of ASCII letters only, whatever the locale; other bytes compare
// as they are.
char AsciiToLower(char c);
char AsciiToUpper(char c);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
int CompareIgnoreCase(std::string_view a, std::string_view b);
