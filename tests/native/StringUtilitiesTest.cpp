/*
 * Table-driven tests that pin down the edge rules callers of the string helpers rely on. Only
 * ASCII letters fold and only ASCII white space trims, StripQuotes treats each end on its own,
 * ReplaceAll never rescans its replacements, and Split appends to the list it is given.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StringUtilities.h"
#include "shared/SplitText.h"

namespace {

using namespace std::string_literals;

TEST(StringUtilities, IEquals)
{
    EXPECT_TRUE(IEquals("Access.Application", "ACCESS.application"));
    EXPECT_TRUE(IEquals("", ""));
    EXPECT_FALSE(IEquals("abc", "abcd"));
    EXPECT_FALSE(IEquals("abc", "abd"));
    // Only ASCII letters fold: 0xC4 and 0xE4 (Latin-1 A and a with diaeresis) differ.
    EXPECT_FALSE(IEquals("\xC4", "\xE4"));
    // Equal bytes above 0x7F still match each other, while the ASCII x beside them folds.
    EXPECT_TRUE(IEquals("\xC4x", "\xC4X"));
    // Each text counts up to its first NUL, as C strings do.
    EXPECT_TRUE(IEquals("abc\0def"s, "ABC"));
    EXPECT_TRUE(IEquals("abc\0def"s, "ABC\0xyz"s));
}

TEST(StringUtilities, TrimLeftWhitespace)
{
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"  \t\r\n\v\fx y ", "x y "},
        {" \t ", ""},
        {"", ""},
        {"x", "x"},
        {"\xA0x", "\xA0x"},  // bytes from 0x80 up are never white space
        {"\0 x"s, "\0 x"s},
    };
    // A leading NUL is not white space, so trimming stops before it and the space after it stays.
    for (const auto& c : cases) {
        EXPECT_EQ(TrimLeftWhitespace(c.in), c.out);
    }
}

TEST(StringUtilities, TrimLeftWithPredicate)
{
    // The predicate comes first, and only the leading run it matches is removed, never later or
    // trailing matches.
    EXPECT_EQ(TrimLeft(IsBackslash, "\\\\\\a\\b\\"), "a\\b\\");
    EXPECT_EQ(TrimLeft(IsBackslash, "\\\\"), "");
    EXPECT_EQ(TrimLeft(IsBackslash, "a"), "a");
    EXPECT_EQ(TrimLeft([](char c) { return c == 'x'; }, "xxyx"), "yx");
}

TEST(StringUtilities, StripQuotes)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"\"C:\\a b\\db.mdb\"", "C:\\a b\\db.mdb"},
        {"\"open", "open"},
        {"close\"", "close"},
        {"\"", ""},
        {"\"\"", ""},
        {"\"\"\"", "\""},
        {"", ""},
        {"plain", "plain"},
        {" \"x\" ", " \"x\" "},
    };
    // One quote is dropped at each end independently, so three quotes keep the middle one and a
    // lone quote gives empty text; quotes behind spaces are at neither end.
    for (const auto& c : cases) {
        EXPECT_EQ(StripQuotes(c.in), c.out) << c.in;
    }
}

TEST(StringUtilities, ReplaceAll)
{
    const struct {
        const char* s;
        const char* token;
        const char* replacement;
        const char* out;
    } cases[] = {
        {"%LOCALAPPDATA%\\db.mdb", "%LOCALAPPDATA%", "C:\\Users\\x\\AppData\\Local", "C:\\Users\\x\\AppData\\Local\\db.mdb"},
        {"aXbXc", "X", "XX", "aXXbXXc"},  // the replacement holds the token: each one replaced once
        {"aaaa", "aa", "a", "aa"},
        {"abc", "zz", "y", "abc"},
        {"abc", "", "y", "abc"},
        {"", "a", "b", ""},
        {"abab", "ab", "", ""},
    };
    // Matches are taken left to right without overlap, and replaced text is not searched again:
    // "aaaa" with "aa" to "a" gives "aa", not "a". An empty token changes nothing.
    for (const auto& c : cases) {
        EXPECT_EQ(ReplaceAll(c.s, c.token, c.replacement), c.out) << c.s << " / " << c.token;
    }
}

TEST(StringUtilities, Split)
{
    const struct {
        std::string text;
        std::string delimiters;
        std::vector<std::string> pieces;
    } cases[] = {
        {"", "\n", {}},
        {"\n\n", "\n", {}},
        {"whole text", "", {"whole text"}},
        {"a\nb\n\nc\n", "\n", {"a", "b", "c"}},
        {"\nlead", "\n", {"lead"}},
        {"  keeps lead  \ntail\t \n", "\n", {"  keeps lead", "tail\t"}},
        {"x\n   \ny", "\n", {"x", "", "y"}},
        {"HKCR\\Key\tName=REG_SZ\tvalue", "=\t", {"HKCR\\Key", "Name", "REG_SZ", "value"}},
        {"HKCR\\Key\t=REG_DWORD\t7", "=\t", {"HKCR\\Key", "REG_DWORD", "7"}},
    };
    // Empty pieces between adjacent delimiters vanish, but a piece of only spaces stays as an
    // empty string. Trailing spaces are cut but a trailing tab is not, so "tail\t " gives
    // "tail\t". Each delimiter character splits on its own.
    for (const auto& c : cases) {
        std::vector<std::string> list;
        EXPECT_EQ(Split(c.text, c.delimiters, list), c.pieces.size()) << c.text;
        EXPECT_EQ(list, c.pieces) << c.text;
    }
}

TEST(StringUtilities, SplitAppendsWithoutClearing)
{
    std::vector<std::string> list{"kept"};
    // The count is the number of pieces this call added, 2, not the list's new size of 3.
    EXPECT_EQ(Split("a b,c", ",", list), 2u);
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "a b", "c"}));
}

}  // namespace
