/*
 * Checks how leading switches become CommandLineOptions and what is left over as the parsed
 * command line. Each parse gets a fresh parser and StringLog, so unknown switch words can be
 * compared as log lines. Malformed switch values throw, and the exception message is compared as
 * text. Switches are read only from the start of the line: the first word that is not a switch
 * ends that part, and the rest is kept as typed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "core/CommandLineParser.h"
#include "core/StringLog.h"

namespace {

// Holds the options together with the lines the log recorded during the same parse.
struct Parsed {
    CommandLineOptions options;
    std::vector<std::string> logLines;
};

// Parse must return true here, and a throw escapes the helper and fails the test, so only
// well-formed lines go through it.
Parsed ParseLine(const std::string& line)
{
    StringLog log;
    CommandLineParser parser(log);
    Parsed parsed;
    EXPECT_TRUE(parser.Parse(line, parsed.options));
    parsed.logLines = log.Lines();
    return parsed;
}

// Gives "(no error)" when Parse does not throw, so a missing exception shows up as a plain string
// mismatch.
std::string ParseError(const std::string& line)
{
    StringLog log;
    CommandLineParser parser(log);
    CommandLineOptions options;
    try {
        parser.Parse(line, options);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// Leading blanks are trimmed from the rest but trailing ones are kept, as "db.mdb /x " shows.
TEST(CommandLineParser, DefaultsWithoutSwitches)
{
    const Parsed p = ParseLine("  db.mdb /x ");
    EXPECT_FALSE(p.options.openKeys);
    EXPECT_FALSE(p.options.capture);
    EXPECT_FALSE(p.options.restore);
    EXPECT_FALSE(p.options.noProgress);
    EXPECT_EQ(p.options.showCommand, 3);
    EXPECT_EQ(p.options.GetCmd(), "");
    EXPECT_EQ(p.options.GetValue(), "CmdLine");
    EXPECT_EQ(p.options.waitMs, 15000);
    EXPECT_EQ(p.options.languageId, 0);
    EXPECT_EQ(p.options.GetParsedCommandLine(), "db.mdb /x ");
    EXPECT_TRUE(p.logLines.empty());
}

// Switch names match in any letter case. -MIN gives showCommand 2 and -NORMAL gives 1, and
// whichever comes last wins.
TEST(CommandLineParser, FlagsIgnoreCaseAndLastShowCommandWins)
{
    const Parsed p = ParseLine("-openkeys -Capture -RESTORE -noprogress -MIN -normal -logging -SUBFOLDERS "
                               "-WindowsProfile -WAITFORACCESSTOCLOSE db.mdb");
    EXPECT_TRUE(p.options.openKeys);
    EXPECT_TRUE(p.options.capture);
    EXPECT_TRUE(p.options.restore);
    EXPECT_TRUE(p.options.noProgress);
    EXPECT_EQ(p.options.showCommand, 1);
    EXPECT_TRUE(p.options.logging);
    EXPECT_TRUE(p.options.subfolders);
    EXPECT_TRUE(p.options.windowsProfile);
    EXPECT_TRUE(p.options.waitForAccessToClose);
    EXPECT_EQ(p.options.GetParsedCommandLine(), "db.mdb");
    EXPECT_EQ(ParseLine("-NORMAL -MIN").options.showCommand, 2);
}

// Blanks may surround "=". A number is read from its leading digits with an optional sign, and the
// rest of that word is skipped, so "12abc db" gives 12 and leaves "db". A value with no digits
// gives 0, while an empty "-WAIT=" keeps 15000. Values out of int range clamp to INT_MAX or
// INT_MIN. A later -LANG replaces the earlier one only when it reads as non-zero.
TEST(CommandLineParser, NumberSwitches)
{
    struct Case {
        const char* line;
        int waitMs;
        int languageId;
        const char* rest;
    } cases[] = {
        {"-WAIT=20 x", 20, 0, "x"},
        {"-WAIT = 20 x", 20, 0, "x"},
        {"-wait=0", 0, 0, ""},
        {"-WAIT=abc", 0, 0, ""},
        {"-WAIT=", 15000, 0, ""},
        {"-WAIT= -MIN", 0, 0, ""},
        {"-WAIT=12abc db", 12, 0, "db"},
        {"-WAIT=-5", -5, 0, ""},
        {"-WAIT=+7", 7, 0, ""},
        {"-WAIT=99999999999999999999", INT_MAX, 0, ""},
        {"-WAIT=-99999999999999999999", INT_MIN, 0, ""},
        {"-WAIT=2147483647", INT_MAX, 0, ""},
        {"-WAIT=-2147483648", INT_MIN, 0, ""},
        {"-LANG=1033", 15000, 1033, ""},
        {"-LANG=1033 -LANG=0", 15000, 1033, ""},
        {"-LANG=1033 -LANG=abc", 15000, 1033, ""},
        {"-LANG=1031 -LANG=1033", 15000, 1033, ""},
        {"-VER=12 db", 15000, 0, "db"},
        {"-WAIT=1 -WAIT=2", 2, 0, ""},
        // All six white-space characters are skipped before a switch and around a value...
        {"\t\n\v\f\r -WAIT =\t\n\v\f\r20\t\n\v\f\r db", 20, 0, "db"},
        // ...and no byte above 0x7F is one.
        {"\xA0-WAIT=5", 15000, 0, "\xA0-WAIT=5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Parsed p = ParseLine(c.line);
        EXPECT_EQ(p.options.waitMs, c.waitMs);
        EXPECT_EQ(p.options.languageId, c.languageId);
        EXPECT_EQ(p.options.GetParsedCommandLine(), c.rest);
    }
}

// The value must sit in double quotes and is taken verbatim, with backslashes, blanks, "-x=y" and
// tabs. Empty quotes give an empty string, and the rest keeps its own quotes.
TEST(CommandLineParser, QuotedSwitches)
{
    const Parsed p = ParseLine("-CMD=\"HKCU\\Software\\App\" -VALUE = \"My Value\" "
                               "-TRUSTEDFOLDER=\"C:\\a b\\-x=y\" -SECFILE=\"\" \"db file.mdb\" /wrkgrp x");
    EXPECT_EQ(p.options.GetCmd(), "HKCU\\Software\\App");
    EXPECT_EQ(p.options.GetValue(), "My Value");
    EXPECT_EQ(p.options.GetTrustedFolder(), "C:\\a b\\-x=y");
    EXPECT_EQ(p.options.GetSecFile(), "");
    EXPECT_EQ(p.options.GetParsedCommandLine(), "\"db file.mdb\" /wrkgrp x");
    EXPECT_EQ(ParseLine("-CMD=\"a\tb\"").options.GetCmd(), "a\tb");
}

// An unknown word is logged and skipped up to a blank or "=", so "-FOO" stops at "=" and "=\"x\"
// db.mdb" becomes the rest.
TEST(CommandLineParser, UnknownWordsAreLoggedAndParsingGoesOn)
{
    const Parsed p = ParseLine("- -FOO=\"x\" db.mdb");
    ASSERT_EQ(p.logLines.size(), 2u);
    EXPECT_EQ(p.logLines[0], "Unknown command encountered: -");
    EXPECT_EQ(p.logLines[1], "Unknown command encountered: -FOO");
    EXPECT_EQ(p.options.GetParsedCommandLine(), "=\"x\" db.mdb");

    // A tab does not end a switch word.
    const Parsed tab = ParseLine("-LOGGING\t-MIN db");
    EXPECT_FALSE(tab.options.logging);
    EXPECT_EQ(tab.options.showCommand, 3);
    ASSERT_EQ(tab.logLines.size(), 1u);
    EXPECT_EQ(tab.logLines[0], "Unknown command encountered: -LOGGING\t-MIN");
}

// A flag word ends at "=", and that "=" then stops parsing because it is not a switch. Switches
// after the database name stay in the rest untouched.
TEST(CommandLineParser, ParsingStopsAtFirstNonSwitch)
{
    const Parsed p = ParseLine("-LOGGING=1 db.mdb");
    EXPECT_TRUE(p.options.logging);
    EXPECT_EQ(p.options.GetParsedCommandLine(), "=1 db.mdb");

    const Parsed later = ParseLine("db.mdb -MIN -LOGGING  ");
    EXPECT_EQ(later.options.showCommand, 3);
    EXPECT_FALSE(later.options.logging);
    EXPECT_EQ(later.options.GetParsedCommandLine(), "db.mdb -MIN -LOGGING  ");

    const Parsed flagAtEnd = ParseLine("   -MIN");
    EXPECT_EQ(flagAtEnd.options.showCommand, 2);
    EXPECT_EQ(flagAtEnd.options.GetParsedCommandLine(), "");
}

// A value switch needs "=", and a quoted one needs both of its quotes. The message names the
// expected and the found character, with nothing between the quotes when the line ran out.
TEST(CommandLineParser, MalformedValuesThrowTheScannerMessage)
{
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"-WAIT 500", "Expected next character to be '=', but it was '5'"},
        {"-LOGGING -WAIT 500 db.mdb", "Expected next character to be '=', but it was '5'"},
        {"-VER", "Expected next character to be '=', but it was '"},
        {"-WAIT", "Expected next character to be '=', but it was '"},
        {"-CMD=abc", "Expected next character to be '\"', but it was 'a'"},
        {"-CMD=\"abc", "Expected next character to be '\"', but it was '"},
        {"-SECFILE   ", "Expected next character to be '=', but it was '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ParseError(c.line), c.message);
    }
}

}  // namespace
