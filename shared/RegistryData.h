#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// How registry value data is judged, apart from the Windows calls that fetch it. Status codes
// are Win32 codes: 0 success, 13 (ERROR_INVALID_DATA) wrong data, 234 (ERROR_MORE_DATA) too long.
namespace RegistryData {

constexpr unsigned long TypeString = 1;        // REG_SZ
constexpr unsigned long TypeExpandString = 2;  // REG_EXPAND_SZ
constexpr unsigned long TypeDword = 4;         // REG_DWORD

constexpr long Success = 0;
constexpr long InvalidData = 13;
constexpr long MoreData = 234;

// The most bytes a string read delivers, its terminating NUL included.
constexpr std::size_t StringLimit = 4096;

}  // namespace RegistryData

// A string value's text: REG_SZ or REG_EXPAND_SZ (left unexpanded) of at most StringLimit bytes
// whose last byte is NUL, or no bytes at all (""). The text is the characters before the first
// NUL and is assigned only on success.
long StringFromRegistryData(unsigned long type, const char* data, std::size_t size, std::string& text);

// A REG_DWORD's number, little-endian. Anything but exactly 4 bytes of REG_DWORD is refused: fewer
// bytes would leave the upper part of the number undefined. Assigned only on success.
long DwordFromRegistryData(unsigned long type, const unsigned char* data, std::size_t size,
                           std::uint32_t& number);

// The characters of data before its first NUL, within size bytes.
std::string TextBeforeNul(const char* data, std::size_t size);
