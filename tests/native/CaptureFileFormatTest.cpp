/*
 * Checks how a registry value becomes one capture line and how that line reads back. A value with
 * data is written as the key path, a tab, the value name, "=", the type word, a tab and the data.
 * The line is split into those four fields and the number or type word is checked. The capture
 * text is also padded out to 8-byte blocks of 0xFF, and the padding is stripped again, keeping
 * only lines that end in a line feed. The helpers build values with hasValue set, because ToLine
 * writes nothing for a value without data.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/CaptureFileFormat.h"
#include "core/RegistryValue.h"

namespace {

using namespace std::string_literals;

// Builds a value as if REG_SZ data had been read for it, with any root, so the root prefixes of
// the lines can be checked.
RegistryValue StringValue(RegistryRoot root, const char* key, const char* name, const std::string& text)
{
    RegistryValue value(root, key, name);
    value.hasValue = true;
    value.type = RegistryValue::TypeString;
    value.text = text;
    return value;
}

// The root is fixed to CurrentUser, so every DWORD line below starts with HKEY_CURRENT_USER.
RegistryValue DwordValue(const char* key, const char* name, std::uint32_t number)
{
    RegistryValue value(RegistryRoot::CurrentUser, key, name);
    value.hasValue = true;
    value.type = RegistryValue::TypeDword;
    value.number = number;
    return value;
}

TEST(CaptureFileFormat, RootKeyPrefixNamesTheFourRoots)
{
    EXPECT_EQ(RootKeyPrefix(RegistryRoot::ClassesRoot), "HKEY_CLASSES_ROOT");
    EXPECT_EQ(RootKeyPrefix(RegistryRoot::LocalMachine), "HKEY_LOCAL_MACHINE");
    EXPECT_EQ(RootKeyPrefix(RegistryRoot::CurrentUser), "HKEY_CURRENT_USER");
    EXPECT_EQ(RootKeyPrefix(RegistryRoot::Users), "HKEY_USERS");
}

// The root prefix and key are joined with "\", and the name is empty for a key's default value.
// The data is the last field and is written verbatim, so tabs, "=" and trailing blanks in it
// survive. Example: ".mdb" with an empty name and "Access.MDBFile" gives "HKEY_CLASSES_ROOT\.mdb",
// tab, "=REG_SZ", tab, "Access.MDBFile". DWORDs print as unsigned decimal, so 2147483648 does not
// turn negative.
TEST(CaptureFileFormat, ToLineWritesTheLineOfAValueWithData)
{
    struct Case {
        RegistryValue value;
        std::string line;
    };
    const Case cases[] = {
        {StringValue(RegistryRoot::ClassesRoot, ".mdb", "", "Access.MDBFile"),
         "HKEY_CLASSES_ROOT\\.mdb\t=REG_SZ\tAccess.MDBFile"},
        {StringValue(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Office\\Common", "LastAccessInstall", "12"),
         "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Office\\Common\tLastAccessInstall=REG_SZ\t12"},
        {StringValue(RegistryRoot::Users, "k", "", ""), "HKEY_USERS\\k\t=REG_SZ\t"},
        {StringValue(RegistryRoot::Users, "k", "", "a=b\tc  "), "HKEY_USERS\\k\t=REG_SZ\ta=b\tc  "},
        {DwordValue("k", "n", 0), "HKEY_CURRENT_USER\\k\tn=REG_DWORD\t0"},
        {DwordValue("k", "n", 2147483648u), "HKEY_CURRENT_USER\\k\tn=REG_DWORD\t2147483648"},
        {DwordValue("k", "n", 4294967295u), "HKEY_CURRENT_USER\\k\tn=REG_DWORD\t4294967295"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.ToLine(), std::optional<std::string>(c.line)) << c.line;
    }
}

// Each value here has no data, or it has a character that would end or shift a field on read-back:
// a line feed or zero byte in the data, "=" or a tab in the name, or a tab in the key.
TEST(CaptureFileFormat, ToLineGivesNothingForValuesWithoutDataOrThatCannotReadBack)
{
    EXPECT_EQ(RegistryValue(RegistryRoot::ClassesRoot, ".mdb", "").ToLine(), std::nullopt);
    EXPECT_EQ(StringValue(RegistryRoot::Users, "k", "", "two\nlines").ToLine(), std::nullopt);
    // The s suffix makes a std::string that keeps the zero byte; a plain literal would stop at it
    // and leave only "zero".
    EXPECT_EQ(StringValue(RegistryRoot::Users, "k", "", "zero\0byte"s).ToLine(), std::nullopt);
    EXPECT_EQ(StringValue(RegistryRoot::Users, "k", "a=b", "x").ToLine(), std::nullopt);
    EXPECT_EQ(StringValue(RegistryRoot::Users, "k", "a\tb", "x").ToLine(), std::nullopt);
    EXPECT_EQ(StringValue(RegistryRoot::Users, "k\tj", "", "x").ToLine(), std::nullopt);
}

// The key path runs to the first tab, the name to the next "=", and the type word to the next tab.
// All that follows is the data, so "=a=\tb\t " comes back whole. "\t=\t" splits into four empty
// fields, which shows that only the separators are checked here.
TEST(CaptureFileFormat, SplitCaptureLineTakesFieldsByPosition)
{
    struct Case {
        std::string line;
        std::string keyPath, valueName, typeWord, valueText;
    };
    const Case cases[] = {
        {"HKEY_USERS\\k\t=REG_SZ\ttext", "HKEY_USERS\\k", "", "REG_SZ", "text"},
        {"HKEY_USERS\\k\tname=REG_DWORD\t42", "HKEY_USERS\\k", "name", "REG_DWORD", "42"},
        {"HKEY_USERS\\k\t=REG_SZ\t", "HKEY_USERS\\k", "", "REG_SZ", ""},
        {"HKEY_USERS\\k\t=REG_SZ\t  ", "HKEY_USERS\\k", "", "REG_SZ", "  "},
        {"HKEY_USERS\\k\t=REG_SZ\t=a=\tb\t ", "HKEY_USERS\\k", "", "REG_SZ", "=a=\tb\t "},
        {"HKEY_USERS\\k\t=REG_SZ\t\t", "HKEY_USERS\\k", "", "REG_SZ", "\t"},
        {"\t=\t", "", "", "", ""},
    };
    for (const Case& c : cases) {
        const auto fields = SplitCaptureLine(c.line);
        ASSERT_TRUE(fields.has_value()) << c.line;
        EXPECT_EQ(fields->keyPath, c.keyPath) << c.line;
        EXPECT_EQ(fields->valueName, c.valueName) << c.line;
        EXPECT_EQ(fields->typeWord, c.typeWord) << c.line;
        EXPECT_EQ(fields->valueText, c.valueText) << c.line;
    }
    // Each line lacks a separator where one is needed: a tab after the key path, an "=" before the
    // type word, or a tab after the type word.
    for (const std::string line : {"", "HKEY_USERS\\k", "HKEY_USERS\\k=REG_SZ\tx", "HKEY_USERS\\k\tREG_SZ\tx",
                                   "HKEY_USERS\\k\t=REG_SZ"}) {
        EXPECT_FALSE(SplitCaptureLine(line).has_value()) << line;
    }
}

// Only plain decimal digits are taken, one to ten of them, up to 4294967295. Leading zeros count
// toward the ten, so "0000000001" is 1, while the eleven-digit "00000000001" fails. No sign, blank
// or hex prefix is allowed.
TEST(CaptureFileFormat, ParseCaptureNumberTakesOneToTenDigitsWithin32Bits)
{
    const std::pair<std::string, std::optional<std::uint32_t>> cases[] = {
        {"0", 0u},
        {"7", 7u},
        {"4294967295", 4294967295u},
        {"2147483648", 2147483648u},
        {"0000000001", 1u},
        {"4294967296", std::nullopt},
        {"9999999999", std::nullopt},
        {"00000000001", std::nullopt},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"12a", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& [text, number] : cases) {
        EXPECT_EQ(ParseCaptureNumber(text), number) << "'" << text << "'";
    }
}

// Type words match case-sensitively. After four rejected calls the value still has no data and
// type TypeNotRead, so a failure leaves it untouched. Accepted REG_SZ text is kept verbatim, with
// its outer blanks.
TEST(CaptureFileFormat, SetFromTextAcceptsOnlyTheTwoTypeWordsAndValidNumbers)
{
    RegistryValue value(RegistryRoot::Users, "k", "");
    EXPECT_FALSE(value.SetFromText("reg_sz", "x"));
    EXPECT_FALSE(value.SetFromText("REG_EXPAND_SZ", "x"));
    EXPECT_FALSE(value.SetFromText("REG_DWORD", "12x"));
    EXPECT_FALSE(value.SetFromText("REG_DWORD", "4294967296"));
    EXPECT_FALSE(value.hasValue);
    EXPECT_EQ(value.type, RegistryValue::TypeNotRead);

    EXPECT_TRUE(value.SetFromText("REG_DWORD", "4294967295"));
    EXPECT_TRUE(value.hasValue);
    EXPECT_EQ(value.type, RegistryValue::TypeDword);
    EXPECT_EQ(value.number, 4294967295u);

    EXPECT_TRUE(value.SetFromText("REG_SZ", " a=b\t "));
    EXPECT_EQ(value.type, RegistryValue::TypeString);
    EXPECT_EQ(value.text, " a=b\t ");
}

// The path is the root prefix, "\", the key, and "\" plus the name only when the name is not
// empty. The comparison is case-sensitive and a trailing "\" does not match. Matches compares
// root, key and name exactly.
TEST(CaptureFileFormat, MatchingIsExact)
{
    const RegistryValue named(RegistryRoot::ClassesRoot, "Access.MDBFile\\shell\\New\\command", "command");
    const RegistryValue unnamed(RegistryRoot::ClassesRoot, "Access.MDBFile\\shell\\New\\command", "");
    EXPECT_TRUE(named.MatchesPath("HKEY_CLASSES_ROOT\\Access.MDBFile\\shell\\New\\command\\command"));
    EXPECT_FALSE(named.MatchesPath("HKEY_CLASSES_ROOT\\Access.MDBFile\\shell\\New\\command"));
    EXPECT_TRUE(unnamed.MatchesPath("HKEY_CLASSES_ROOT\\Access.MDBFile\\shell\\New\\command"));
    EXPECT_FALSE(unnamed.MatchesPath("HKEY_CLASSES_ROOT\\access.mdbfile\\shell\\New\\command"));
    EXPECT_FALSE(unnamed.MatchesPath("HKEY_LOCAL_MACHINE\\Access.MDBFile\\shell\\New\\command"));
    EXPECT_FALSE(unnamed.MatchesPath("HKEY_CLASSES_ROOT\\Access.MDBFile\\shell\\New\\command\\"));

    EXPECT_TRUE(named.Matches(RegistryValue(RegistryRoot::ClassesRoot, named.key, "command")));
    EXPECT_FALSE(named.Matches(unnamed));
    EXPECT_FALSE(named.Matches(RegistryValue(RegistryRoot::LocalMachine, named.key, "command")));
    EXPECT_FALSE(named.Matches(RegistryValue(RegistryRoot::ClassesRoot, named.key, "Command")));
}

// The length is rounded up to a multiple of 8 and the gap filled with 0xFF: 13 becomes 16, 17
// becomes 24, while 0, 8 and 16 gain nothing.
TEST(CaptureFileFormat, PaddingFillsTheLastBlockWithFF)
{
    const std::pair<std::size_t, std::size_t> lengths[] = {{0, 0}, {1, 8}, {8, 8}, {13, 16}, {16, 16}, {17, 24}};
    for (const auto& [length, padded] : lengths) {
        const std::string text(length, 'a');
        const std::vector<std::uint8_t> bytes = PadCaptureText(text);
        ASSERT_EQ(bytes.size(), padded) << length;
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)), text);
        for (std::size_t i = length; i < padded; ++i) {
            EXPECT_EQ(bytes[i], 0xFF) << length;
        }
    }
}

// Only 0xFF bytes at the end are dropped, so an inner 0xFF stays. The text ends at the first zero
// byte, and a null pointer with length 0 gives an empty result.
TEST(CaptureFileFormat, UnpadDropsTrailingFFAndStopsAtAZeroByte)
{
    const auto unpad = [](const std::string& bytes) {
        return std::string(UnpadCaptureText(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    };
    EXPECT_EQ(unpad("ab\n\xFF\xFF\xFF"), "ab\n");
    // The literal is split after \xFF because "\xFFb" would read b as one more hex digit of the
    // same escape.
    EXPECT_EQ(unpad("a\xFF" "b\n\xFF"), "a\xFF" "b\n");
    EXPECT_EQ(unpad("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"), "");
    EXPECT_EQ(unpad("ab\0cd\n"s), "ab");
    EXPECT_EQ(unpad(""), "");
    EXPECT_EQ(UnpadCaptureText(nullptr, 0), "");
}

// Text after the last line feed is left out as an unfinished line. Empty lines are dropped, and a
// carriage return stays part of its line.
TEST(CaptureFileFormat, OnlyLinesEndingInALineFeedAreComplete)
{
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(CompleteCaptureLines("a\nb\n"), (Lines{"a", "b"}));
    EXPECT_EQ(CompleteCaptureLines("a\nbc"), (Lines{"a"}));
    EXPECT_EQ(CompleteCaptureLines("\n\na\n\n"), (Lines{"a"}));
    EXPECT_EQ(CompleteCaptureLines("a \r\n"), (Lines{"a \r"}));
    EXPECT_EQ(CompleteCaptureLines("no line feed"), Lines{});
    EXPECT_EQ(CompleteCaptureLines(""), Lines{});
}

// The limit itself is accepted but the next multiple of 8 is not, so the bound is inclusive. The
// final size is a multiple of 8 near the top of the 64-bit range and is still rejected by the
// limit.
TEST(CaptureFileFormat, FileSizesThatCanHoldACapture)
{
    EXPECT_TRUE(IsCaptureFileSize(0));
    EXPECT_TRUE(IsCaptureFileSize(8));
    EXPECT_TRUE(IsCaptureFileSize(CaptureFileSizeLimit));
    EXPECT_FALSE(IsCaptureFileSize(CaptureFileSizeLimit + 8));
    EXPECT_FALSE(IsCaptureFileSize(13));
    EXPECT_FALSE(IsCaptureFileSize(7));
    EXPECT_FALSE(IsCaptureFileSize(0xFFFFFFFFFFFFFFF8ull));
}

}  // namespace
