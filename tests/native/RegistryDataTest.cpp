/*
 * Drives StringFromRegistryData, DwordFromRegistryData and TextBeforeNul with tables of raw bytes
 * shaped like the results of a registry read. Each case gives the value type, the expected status
 * and what the output holds afterwards. The output starts at a sentinel, "unchanged" or 99, so
 * every failing case also proves that the converter left it untouched.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "shared/RegistryData.h"

namespace {

using namespace std::string_literals;
using namespace RegistryData;

TEST(RegistryData, Strings)
{
    // With its terminating NUL this text fills StringLimit exactly and is accepted, and one
    // character more gives MoreData, so the limit counts the NUL. A binary value one byte over the
    // limit also gives MoreData, so size is checked before type.
    const std::string maxText(StringLimit - 1, 'x');
    const struct {
        unsigned long type;
        std::string data;
        long status;
        std::string text;
    } cases[] = {
        {TypeString, "abc\0"s, Success, "abc"},
        {TypeExpandString, "%TEMP%\\x\0"s, Success, "%TEMP%\\x"},
        {TypeString, ""s, Success, ""},
        {TypeString, "\0"s, Success, ""},
        {TypeString, "abc"s, InvalidData, "unchanged"},  // no terminating NUL
        {TypeString, "ab\0cd\0"s, Success, "ab"},
        {TypeDword, "\1\0\0\0"s, InvalidData, "unchanged"},
        {7 /* REG_MULTI_SZ */, "a\0\0"s, InvalidData, "unchanged"},
        {TypeString, maxText + '\0', Success, maxText},
        {TypeString, maxText + "x\0"s, MoreData, "unchanged"},
        {3 /* REG_BINARY */, std::string(StringLimit + 1, 'b'), MoreData, "unchanged"},
    };
    for (const auto& c : cases) {
        std::string text = "unchanged";
        // The s suffix keeps embedded NULs, so size() counts them: "ab\0cd\0" passes six bytes,
        // and the text stops at the first NUL.
        EXPECT_EQ(StringFromRegistryData(c.type, c.data.data(), c.data.size(), text), c.status)
            << c.type << " " << c.data.size();
        EXPECT_EQ(text, c.text);
    }
}

// TypeDword is accepted only with exactly four bytes, read low byte first, so 78 56 34 12 gives
// 0x12345678. More than four bytes gives MoreData whatever the type, while fewer bytes or another
// type gives InvalidData.
TEST(RegistryData, Dwords)
{
    const struct {
        unsigned long type;
        std::string data;
        long status;
        std::uint32_t number;
    } cases[] = {
        {TypeDword, "\x78\x56\x34\x12"s, Success, 0x12345678u},
        {TypeDword, "\xFF\xFF\xFF\xFF"s, Success, 4294967295u},
        {TypeDword, "\1\2\3"s, InvalidData, 99u},  // short data would leave garbage in the upper bytes
        {TypeDword, ""s, InvalidData, 99u},
        {TypeDword, "\1\2\3\4\5"s, MoreData, 99u},
        {TypeString, "123\0"s, InvalidData, 99u},
        {TypeString, "1234\0"s, MoreData, 99u},
        {11 /* REG_QWORD */, "\1\0\0\0\0\0\0\0"s, MoreData, 99u},
        {5 /* REG_DWORD_BIG_ENDIAN */, "\0\0\0\1"s, InvalidData, 99u},
    };
    for (const auto& c : cases) {
        std::uint32_t number = 99;
        EXPECT_EQ(DwordFromRegistryData(c.type, reinterpret_cast<const unsigned char*>(c.data.data()), c.data.size(), number),
                  c.status)
            << c.type << " " << c.data.size();
        EXPECT_EQ(number, c.number);
    }
}

// Reads at most the given count and stops at the first NUL inside it, so "abcd" with 2 gives "ab",
// and a missing NUL is no error.
TEST(RegistryData, TextBeforeNul)
{
    EXPECT_EQ(TextBeforeNul("abcd\0", 5), "abcd");
    EXPECT_EQ(TextBeforeNul("abcd", 4), "abcd");
    EXPECT_EQ(TextBeforeNul("ab\0cd", 5), "ab");
    EXPECT_EQ(TextBeforeNul("abcd", 2), "ab");
    EXPECT_EQ(TextBeforeNul("", 0), "");
}

}  // namespace
