/*
 * Checks raw registry bytes in a fixed order: size limit first, then type, then content. An
 * oversized buffer therefore gets MoreData whatever its type.
 */
#include "shared/RegistryData.h"

#include <cstring>

using namespace RegistryData;

long StringFromRegistryData(unsigned long type, const char* data, std::size_t size, std::string& text)
{
    if (size > StringLimit) {
        return MoreData;
    }
    if (type != TypeString && type != TypeExpandString) {
        return InvalidData;
    }
    if (size == 0) {
        text.clear();
        return Success;
    }
    // A non-empty string must end in NUL: "ab\0" (3 bytes) gives "ab", while "ab" (2 bytes) is
    // refused.
    if (data[size - 1] != '\0') {
        return InvalidData;
    }
    text = TextBeforeNul(data, size);
    return Success;
}

long DwordFromRegistryData(unsigned long type, const unsigned char* data, std::size_t size,
                           std::uint32_t& number)
{
    if (size > 4) {
        return MoreData;
    }
    if (type != TypeDword || size != 4) {
        return InvalidData;
    }
    // Built little-endian by hand, so the host's byte order does not matter: bytes 01 02 00 00
    // give 0x201 = 513.
    number = static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
             static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
    return Success;
}

std::string TextBeforeNul(const char* data, std::size_t size)
{
    // With no NUL, all size bytes are taken.
    const void* nul = std::memchr(data, '\0', size);
    return std::string(data, nul ? static_cast<const char*>(nul) - data : size);
}
