/*
 * Folds only A to Z by plain arithmetic, so results never depend on the locale. Comparison orders
 * by the folded bytes taken as unsigned, then by length.
 */
#include "shared/TextCompare.h"

char AsciiToLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char AsciiToUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int CompareIgnoreCase(std::string_view a, std::string_view b)
{
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(AsciiToLower(a[i]));
        const auto y = static_cast<unsigned char>(AsciiToLower(b[i]));
        if (x != y) {
            // Bytes compare unsigned, so a byte of 0x80 or above sorts after every ASCII byte.
            return x < y ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    // A shorter string that is a prefix sorts first: "ab" against "abc" gives -1.
    return a.size() < b.size() ? -1 : 1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    // The size check first lets strings of unequal length skip the loop.
    return a.size() == b.size() && CompareIgnoreCase(a, b) == 0;
}
