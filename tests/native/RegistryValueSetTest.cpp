/*
 * Exercises RegistryValueSet in the order that a save and a restore use it. CaptureText writes one
 * line for each entry with data, and EncipherCaptureText pads that text to whole eight-byte blocks
 * and enciphers it. ParseCaptureData, run on a set holding the same entries without data,
 * deciphers the bytes and fills the entry that each well-formed line matches. Further tests cover
 * building the list from the default table, removing entries, and files that are cut short,
 * foreign, oversized or malformed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Blowfish.h"
#include "core/CaptureFileCipher.h"
#include "core/CaptureFileFormat.h"
#include "shared/DefaultRegistryValues.h"
#include "core/RegistryValueSet.h"
#include "core/StringLog.h"

namespace {

using namespace std::string_literals;

// Takes the value by copy, so the caller's entry keeps its own data. The result carries TypeString
// with hasValue set.
RegistryValue WithText(RegistryValue value, const std::string& text)
{
    value.hasValue = true;
    value.type = RegistryValue::TypeString;
    value.text = text;
    return value;
}

RegistryValue WithNumber(RegistryValue value, std::uint32_t number)
{
    value.hasValue = true;
    value.type = RegistryValue::TypeDword;
    value.number = number;
    return value;
}

// The same values without data, as a restore starts from.
RegistryValueSet Emptied(const RegistryValueSet& set)
{
    // Copies only root, key and value name, in the same order, so each parsed line finds its entry
    // at the index it had in the saved set.
    RegistryValueSet fresh(true);
    for (const RegistryValue& value : set.values) {
        fresh.values.emplace_back(value.root, value.key, value.valueName);
    }
    return fresh;
}

// When the expected value has no data, only hasValue is compared. Otherwise only the field that
// its type uses is compared: text for strings, number for DWORDs.
void ExpectSameData(const RegistryValue& actual, const RegistryValue& expected)
{
    SCOPED_TRACE(expected.key + " / " + expected.valueName);
    EXPECT_EQ(actual.hasValue, expected.hasValue);
    if (expected.hasValue) {
        EXPECT_EQ(actual.type, expected.type);
        if (expected.type == RegistryValue::TypeString) {
            EXPECT_EQ(actual.text, expected.text);
        } else {
            EXPECT_EQ(actual.number, expected.number);
        }
    }
}

bool Parse(RegistryValueSet& set, std::vector<std::uint8_t> bytes)
{
    return set.ParseCaptureData(bytes.size(), bytes.data());
}

TEST(RegistryValueSet, AddDefaultRegistryValuesAppendsTheTableInOrder)
{
    RegistryValueSet set(false);
    set.values.emplace_back(RegistryRoot::CurrentUser, "first", "");
    AddDefaultRegistryValues(set);
    // 352 is the one leading entry plus each default row, so the table must hold 351 rows: the
    // first 349 under ClassesRoot and the last two under LocalMachine. The leading entry stays
    // first, and each new entry has no data and type TypeNotRead.
    ASSERT_EQ(set.values.size(), 352u);
    EXPECT_EQ(set.values[0].key, "first");
    for (std::size_t row = 0; row < DefaultRegistryValueCount; ++row) {
        const RegistryValue& value = set.values[row + 1];
        EXPECT_EQ(value.root, row < 349 ? RegistryRoot::ClassesRoot : RegistryRoot::LocalMachine) << row;
        EXPECT_EQ(value.key, DefaultRegistryValues[row].key) << row;
        EXPECT_EQ(value.valueName, DefaultRegistryValues[row].valueName) << row;
        EXPECT_FALSE(value.hasValue) << row;
        EXPECT_EQ(value.type, RegistryValue::TypeNotRead) << row;
    }
    // Exact repeats stay entries of their own.
    EXPECT_TRUE(set.values[27].Matches(set.values[175]));
}

// Remove deletes only the first ClassesRoot entry whose key equals the argument exactly and whose
// value name is empty. The "k" entry differs in case and "named" has a value name, so both stay.
TEST(RegistryValueSet, RemoveTakesTheFirstDefaultValueUnderClassesRootOnly)
{
    RegistryValueSet set(false);
    set.values.emplace_back(RegistryRoot::LocalMachine, "K", "");
    set.values.emplace_back(RegistryRoot::ClassesRoot, "K", "named");
    set.values.emplace_back(RegistryRoot::ClassesRoot, "k", "");
    set.values.emplace_back(RegistryRoot::ClassesRoot, "K", "");
    set.values.emplace_back(RegistryRoot::CurrentUser, "other", "");
    set.values.emplace_back(RegistryRoot::ClassesRoot, "K", "");

    // The first call removes index 3, and the later "K" shifts down to index 4. The second call
    // removes that one, and the third call finds none and returns false.
    EXPECT_TRUE(set.Remove("K"));
    ASSERT_EQ(set.values.size(), 5u);
    EXPECT_EQ(set.values[0].root, RegistryRoot::LocalMachine);
    EXPECT_EQ(set.values[1].valueName, "named");
    EXPECT_EQ(set.values[2].key, "k");
    EXPECT_EQ(set.values[3].key, "other");
    EXPECT_EQ(set.values[4].key, "K");

    EXPECT_TRUE(set.Remove("K"));
    EXPECT_FALSE(set.Remove("K"));
    EXPECT_FALSE(set.Remove("missing"));
    EXPECT_EQ(set.values.size(), 4u);
}

TEST(RegistryValueSet, CaptureFileRoundTripKeepsEveryRepresentableValueExactly)
{
    RegistryValueSet set(true);
    // The values cover edge cases of the line format: zero, the high bit and the largest DWORD;
    // empty and all-blank text; '=' and tabs inside the text; trailing blanks; bytes above 0x7F;
    // and an unexpanded environment reference. ".absent" has no data and must come back without
    // data.
    set.values.push_back(WithText({RegistryRoot::ClassesRoot, ".mdb", ""}, "Access.MDBFile"));
    set.values.push_back(WithText({RegistryRoot::ClassesRoot, ".mdb", "Content Type"}, "application/msaccess"));
    set.values.emplace_back(RegistryRoot::ClassesRoot, ".absent", "");
    set.values.push_back(WithNumber({RegistryRoot::CurrentUser, "Software\\V", "Zero"}, 0));
    set.values.push_back(WithNumber({RegistryRoot::CurrentUser, "Software\\V", "High"}, 2147483648u));
    set.values.push_back(WithNumber({RegistryRoot::CurrentUser, "Software\\V", "Max"}, 4294967295u));
    set.values.push_back(WithText({RegistryRoot::CurrentUser, "Software\\V", "Empty"}, ""));
    set.values.push_back(WithText({RegistryRoot::CurrentUser, "Software\\V", "Blanks"}, "   "));
    set.values.push_back(WithText({RegistryRoot::CurrentUser, "Software\\V", "Equals"}, "=a=b="));
    set.values.push_back(WithText({RegistryRoot::CurrentUser, "Software\\V", "Tabs"}, "\ta\tb\t"));
    set.values.push_back(WithText({RegistryRoot::CurrentUser, "Software\\V", "Trailing"}, "c:\\x y  "));
    set.values.push_back(WithText({RegistryRoot::CurrentUser, "Software\\V", "High bytes"}, "\xE9t\xE9\xFF\xFF"));
    set.values.push_back(WithText({RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Office\\Common",
                                   "LastAccessInstall"}, "%ProgramFiles%\\x"));
    set.values.push_back(WithText({RegistryRoot::Users, "S-1-5-18\\k", ""}, "last"));

    RegistryValueSet restored = Emptied(set);
    ASSERT_TRUE(Parse(restored, EncipherCaptureText(set.CaptureText())));
    ASSERT_EQ(restored.values.size(), set.values.size());
    for (std::size_t i = 0; i < set.values.size(); ++i) {
        ExpectSameData(restored.values[i], set.values[i]);
    }
}

// Capture texts of a single line of 24, 29 and 25 bytes: no padding, 3 bytes and 7 bytes.
TEST(RegistryValueSet, RoundTripWithEachPaddingLength)
{
    for (const std::string text : {"ab", "abcdefg", "abc"}) {
        RegistryValueSet set(true);
        set.values.push_back(WithText({RegistryRoot::Users, "k", ""}, text));
        const std::string captureText = set.CaptureText();
        // The line is the root's HKEY_ name, a backslash, the key, a tab, "=REG_SZ", a tab, the
        // text and a newline. With an empty value name nothing stands between the key and the tab.
        ASSERT_EQ(captureText, "HKEY_USERS\\k\t=REG_SZ\t" + text + "\n");
        const std::vector<std::uint8_t> bytes = EncipherCaptureText(captureText);
        // Rounds up to the next multiple of eight: 29 bytes gives (29 + 7) / 8 * 8 = 32, while 24
        // stays 24, so text already aligned gets no extra block.
        EXPECT_EQ(bytes.size(), (captureText.size() + 7) / 8 * 8);

        RegistryValueSet restored = Emptied(set);
        ASSERT_TRUE(Parse(restored, bytes));
        ExpectSameData(restored.values[0], set.values[0]);
    }
}

// Default entries carry no data, so no line is written. Empty text enciphers to no bytes at all,
// and parsing zero bytes from a null pointer succeeds without touching any entry.
TEST(RegistryValueSet, EmptySetGivesAnEmptyFileThatAppliesNothing)
{
    RegistryValueSet set(true);
    AddDefaultRegistryValues(set);
    EXPECT_EQ(set.CaptureText(), "");
    EXPECT_TRUE(EncipherCaptureText("").empty());
    EXPECT_TRUE(set.ParseCaptureData(0, nullptr));
    for (const RegistryValue& value : set.values) {
        EXPECT_FALSE(value.hasValue);
    }
}

TEST(RegistryValueSet, ValuesThatCannotBeWrittenOnOneLineAreLeftOutAndLogged)
{
    StringLog log;
    RegistryValueSet set(true, log);
    set.values.push_back(WithText({RegistryRoot::ClassesRoot, "before", ""}, "1"));
    // The newline inside this text would start a second line that sets "before" to "forged" on
    // restore.
    set.values.push_back(WithText({RegistryRoot::ClassesRoot, "multi", "name"}, "line one\nHKEY_CLASSES_ROOT\\before\t=REG_SZ\tforged"));
    set.values.push_back(WithText({RegistryRoot::ClassesRoot, "after", ""}, "2"));

    const std::string text = set.CaptureText();
    // The whole value is left out rather than cut at the newline, and the entries around it are
    // still written. The log line names the root, the key and the value name.
    EXPECT_EQ(text, "HKEY_CLASSES_ROOT\\before\t=REG_SZ\t1\nHKEY_CLASSES_ROOT\\after\t=REG_SZ\t2\n");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{
        "Value not saved, it can't be written as one line: HKEY_CLASSES_ROOT - 'multi' / 'name'"});
}

TEST(RegistryValueSet, OnlyCompleteWellFormedLinesAreApplied)
{
    RegistryValueSet set(true);
    for (const char* key : {"a", "b", "c", "d", "e", "f", "g"}) {
        set.values.emplace_back(RegistryRoot::Users, key, "");
    }
    // Line by line: a is applied; b fails because the type name compares with case; c is negative;
    // d, at 12345678901, exceeds 32 bits; e has no tab before "="; the unknown key matches no
    // entry and is skipped; the blank line is skipped; f is read as 42 despite its leading zeros;
    // g has no final newline and is not applied. None of these lines makes the parse fail.
    const std::string text = "HKEY_USERS\\a\t=REG_SZ\tkept\n"
                             "HKEY_USERS\\b\t=reg_sz\tlower case type\n"
                             "HKEY_USERS\\c\t=REG_DWORD\t-1\n"
                             "HKEY_USERS\\d\t=REG_DWORD\t12345678901\n"
                             "HKEY_USERS\\e no tab =REG_SZ\tx\n"
                             "HKEY_USERS\\unknown\t=REG_SZ\tx\n"
                             "\n"
                             "HKEY_USERS\\f\t=REG_DWORD\t0000000042\n"
                             "HKEY_USERS\\g\t=REG_SZ\tcut short";
    ASSERT_TRUE(Parse(set, EncipherCaptureText(text)));
    EXPECT_EQ(set.values[0].text, "kept");
    for (const std::size_t i : {1u, 2u, 3u, 4u, 6u}) {
        EXPECT_FALSE(set.values[i].hasValue) << set.values[i].key;
    }
    EXPECT_TRUE(set.values[5].hasValue);
    EXPECT_EQ(set.values[5].number, 42u);
}

TEST(RegistryValueSet, AFileCutShortNeverGivesAShortenedValue)
{
    RegistryValueSet set(true);
    // The first line is 36 bytes: HKEY_USERS, a backslash, "first", a tab, "=REG_SZ", a tab, ten
    // digits and a newline. A cut at 48 therefore keeps that line whole and falls inside the
    // second one.
    set.values.push_back(WithText({RegistryRoot::Users, "first", ""}, "0123456789"));
    set.values.push_back(WithText({RegistryRoot::Users, "second", ""}, "a long text that spans several blocks"));
    const std::vector<std::uint8_t> whole = EncipherCaptureText(set.CaptureText());
    ASSERT_GT(whole.size(), 48u);

    // Cut at a block boundary inside the second line: the first line still comes back.
    RegistryValueSet cut = Emptied(set);
    ASSERT_TRUE(Parse(cut, std::vector<std::uint8_t>(whole.begin(), whole.begin() + 48)));
    ExpectSameData(cut.values[0], set.values[0]);
    EXPECT_FALSE(cut.values[1].hasValue);

    // Cut inside a block: the size alone shows the file is broken, and nothing is applied.
    for (const std::size_t size : {std::size_t{47}, std::size_t{41}, whole.size() - 1}) {
        RegistryValueSet broken = Emptied(set);
        // 47, 41 and one byte short of the whole size are no multiples of eight, so Parse returns
        // false and even the complete first line is not applied.
        EXPECT_FALSE(Parse(broken, std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size))));
        EXPECT_FALSE(broken.values[0].hasValue) << size;
        EXPECT_FALSE(broken.values[1].hasValue) << size;
    }
}

TEST(RegistryValueSet, ForeignAndOversizedDataApplyNothing)
{
    RegistryValueSet set(true);
    set.values.push_back(WithText({RegistryRoot::Users, "k", ""}, "secret"));
    const std::string text = set.CaptureText();

    // Enciphered under another key.
    std::vector<std::uint8_t> foreign = PadCaptureText(text);
    const std::uint8_t otherKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    BlowfishState state;
    BlowfishInit(state, otherKey, sizeof otherKey, 0, 0);
    // Enciphering the padded text in place under another key gives bytes of a valid size that
    // decipher to text matching no entry. The parse succeeds but applies nothing, so a wrong key
    // is not reported as an error.
    BlowfishEncryptCbc(state, foreign.data(), foreign.size());
    RegistryValueSet fromForeign = Emptied(set);
    EXPECT_TRUE(Parse(fromForeign, foreign));
    EXPECT_FALSE(fromForeign.values[0].hasValue);

    // Plain text of whole blocks is deciphered like any file, into nothing that matches.
    RegistryValueSet fromPlain = Emptied(set);
    EXPECT_TRUE(Parse(fromPlain, PadCaptureText(text)));
    EXPECT_FALSE(fromPlain.values[0].hasValue);

    RegistryValueSet fromHuge = Emptied(set);
    // A file eight bytes over CaptureFileSizeLimit is refused outright: Parse returns false and
    // the entry stays empty.
    std::vector<std::uint8_t> huge(CaptureFileSizeLimit + 8, 0);
    EXPECT_FALSE(Parse(fromHuge, huge));
    EXPECT_FALSE(fromHuge.values[0].hasValue);
}

TEST(RegistryValueSet, RepeatedAndCaseVariantRowsThroughTheFile)
{
    RegistryValueSet set(true);
    // This set has no leading entry, so these indexes are the default table's own rows.
    AddDefaultRegistryValues(set);
    // Rows 26 and 174 repeat each other exactly; rows 45 and 195 differ in letter case only.
    set.values[26] = WithText(set.values[26], "Access.ADEFile.12");
    set.values[174] = WithText(set.values[174], "Access.ADEFile.12");
    set.values[45] = WithText(set.values[45], "upper");
    set.values[195] = WithText(set.values[195], "lower");
    set.values[349] = WithText(set.values[349], "machine");

    RegistryValueSet restored(true);
    AddDefaultRegistryValues(restored);
    ASSERT_TRUE(Parse(restored, EncipherCaptureText(set.CaptureText())));
    // Both lines of the repeated row find its first entry, which names the same registry value.
    EXPECT_EQ(restored.values[26].text, "Access.ADEFile.12");
    // The second entry of the exact repeat gets nothing. The case variants 45 and 195 keep their
    // own texts, so a line matches only an entry with the same letter case.
    EXPECT_FALSE(restored.values[174].hasValue);
    EXPECT_EQ(restored.values[45].text, "upper");
    EXPECT_EQ(restored.values[195].text, "lower");
    EXPECT_EQ(restored.values[349].text, "machine");
    EXPECT_EQ(restored.values[349].root, RegistryRoot::LocalMachine);
}

TEST(RegistryValueSet, AZeroByteEndsTheText)
{
    RegistryValueSet set(true);
    set.values.emplace_back(RegistryRoot::Users, "a", "");
    set.values.emplace_back(RegistryRoot::Users, "b", "");
    // The s suffix keeps the zero byte. The text ends there, so b's line stops at "tw" with no
    // newline and, like any unterminated last line, is not applied.
    const std::string text = "HKEY_USERS\\a\t=REG_SZ\tone\nHKEY_USERS\\b\t=REG_SZ\ttw\0o\n"s;
    ASSERT_TRUE(Parse(set, EncipherCaptureText(text)));
    EXPECT_EQ(set.values[0].text, "one");
    EXPECT_FALSE(set.values[1].hasValue);
}

}  // namespace
