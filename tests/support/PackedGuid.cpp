/*
 * Rewrites a braced GUID by slicing the 36 characters inside the braces at fixed offsets. The
 * first three groups are reversed whole, the last two have each character pair swapped, and the
 * hyphens at offsets 8, 13, 18 and 23 are skipped.
 */
#include "PackedGuid.h"

#include <stdexcept>

namespace {

std::string Reversed(const std::string& text)
{
    return {text.rbegin(), text.rend()};
}

std::string PairsSwapped(const std::string& text)
{
    std::string swapped;
    // Inputs here are always of even length, so every character is part of a pair.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        swapped += text[i + 1];
        swapped += text[i];
    }
    return swapped;
}

}  // namespace

std::string PackGuid(const std::string& guid)
{
    if (guid.size() != 38 || guid.front() != '{' || guid.back() != '}') {
        throw std::invalid_argument("not a braced GUID: " + guid);
    }
    const std::string digits = guid.substr(1, 36);
    return Reversed(digits.substr(0, 8)) + Reversed(digits.substr(9, 4)) + Reversed(digits.substr(14, 4)) +
           PairsSwapped(digits.substr(19, 4)) + PairsSwapped(digits.substr(24, 12));
}
