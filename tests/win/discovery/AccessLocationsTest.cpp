/*
 * Tests AccessLocations, which during Discover reads the open command of six ProgIds under
 * HKEY_CLASSES_ROOT and logs one outcome line per edition, then answers FindFullInstall for a
 * year. The FullInstall fixture plants command values through PlantedKeys and makes files in a
 * ScratchFolder. Each test builds a fresh AccessLocations on a log, calls Discover, and then
 * checks the logged lines and what FindFullInstall returns. The cases fix the trace and outcome
 * lines, how a path is cut out of a command, that only the six years match, and that the file is
 * tested on every call.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "discovery/AccessLocations.h"
#include "RecordingLog.h"
#include "TempFiles.h"
#include "core/StringLog.h"
#include "PlantedKeys.h"

namespace {

struct FullEdition {
    int year;
    const char* progId;
};

const FullEdition FullEditions[] = {
    {2002, "Access.Application.10"}, {2003, "Access.Application.11"}, {2007, "Access.Application.12"},
    {2010, "Access.Application.14"}, {2013, "Access.Application.15"}, {2016, "Access.Application.16"},
};

// The default value of this key holds the command that discovery reads.
std::string CommandKey(const char* progId)
{
    return std::string(progId) + "\\shell\\open\\command";
}

std::string TraceLine(const char* progId)
{
    // The trace line StringLog records before each read; the empty quotes are the empty name of
    // the default value.
    return "Get string: HKEY_CLASSES_ROOT - '" + CommandKey(progId) + "' / ''";
}

class FullInstall : public testing::Test {
protected:
    void Register(const char* progId, const std::string& command, DWORD type = REG_SZ)
    {
        // Writes the key's default value. The type parameter lets a case store REG_EXPAND_SZ or a
        // non-string type.
        keys.SetString(HKEY_CLASSES_ROOT, CommandKey(progId), "", command, type);
    }

    ScratchFolder folder{"full-install"};
    PlantedKeys keys;
};

TEST_F(FullInstall, OnlyAccess2007RegisteredLogsEachEditionAfterItsRead)
{
    const std::string exe = folder.MakeFile("Office12\\MSACCESS.EXE");
    Register("Access.Application.12", "\"" + exe + "\" /NOSTARTUP \"%1\"");

    StringLog log;
    AccessLocations locations(log);
    locations.Discover();
    // With StringLog, each edition gives a trace line followed by its outcome, in year order: 13
    // lines counting the heading.
    const std::vector<std::string> expected = {
        "Discovering Access locations.",
        TraceLine("Access.Application.10"), "Access 2002 not found.",
        TraceLine("Access.Application.11"), "Access 2003 not found.",
        TraceLine("Access.Application.12"), "Access 2007 Full found: " + exe,
        TraceLine("Access.Application.14"), "Access 2010 not found.",
        TraceLine("Access.Application.15"), "Access 2013 not found.",
        TraceLine("Access.Application.16"), "Access 2016 not found.",
    };
    EXPECT_EQ(log.Lines(), expected);

    std::string path;
    EXPECT_TRUE(locations.FindFullInstall(2007, path));
    EXPECT_EQ(path, exe);
}

TEST_F(FullInstall, OutcomeLinesAreWrittenWithLoggingOff)
{
    Register("Access.Application.16", folder.MakeFile("MSACCESS.EXE"));
    // With logging off, only the heading and the six outcome lines remain, so trace lines depend
    // on the logging level and outcome lines do not.
    RecordingLog log(RecordingLog::Off);
    AccessLocations locations(log);
    locations.Discover();
    const std::vector<std::string> expected = {
        "Discovering Access locations.", "Access 2002 not found.", "Access 2003 not found.",
        "Access 2007 not found.", "Access 2010 not found.", "Access 2013 not found.",
        "Access 2016 Full found: " + folder.Path() + "\\MSACCESS.EXE",
    };
    EXPECT_EQ(log.Lines(), expected);
}

TEST_F(FullInstall, EachEditionIsReadFromItsOwnProgId)
{
    for (const FullEdition& edition : FullEditions) {
        // A fresh PlantedKeys per pass, so exactly one ProgId is registered each time.
        PlantedKeys editionKeys;
        const std::string exe = folder.MakeFile(std::to_string(edition.year) + "\\MSACCESS.EXE");
        editionKeys.SetString(HKEY_CLASSES_ROOT, CommandKey(edition.progId), "", "\"" + exe + "\" \"%1\"");

        StringLog log;
        AccessLocations locations(log);
        locations.Discover();
        for (const FullEdition& other : FullEditions) {
            std::string path = "unchanged";
            const bool same = other.year == edition.year;
            EXPECT_EQ(locations.FindFullInstall(other.year, path), same) << edition.year << " asked for " << other.year;
            // A failed lookup leaves the output string untouched.
            EXPECT_EQ(path, same ? exe : "unchanged");
        }
    }
}

TEST_F(FullInstall, WhatACommandGives)
{
    const std::string exe = folder.MakeFile("Program Files\\Office\\MSACCESS.EXE");
    // An unquoted command is cut at its first blank, which here falls after the "Program" of
    // "Program Files".
    const std::string cut = folder.Path() + "\\Program";
    struct Case {
        const char* name;
        std::string command;
        DWORD type;
        std::string logged;  // after "Access 2007"
        bool found;
    };
    // Each case gives the command, what the 2007 line logs after the year, and whether
    // FindFullInstall succeeds. A logged path is found only if it names an existing file, so a
    // folder, a missing file, the cut path and the unexpanded %TEMP% are logged but not found. An
    // empty command logs "not found", while blanks only or two quotes log an empty path.
    const Case cases[] = {
        {"quoted with arguments", "\"" + exe + "\" /NOSTARTUP \"%1\"", REG_SZ, " Full found: " + exe, true},
        {"blanks before the quote", "   \"" + exe + "\"", REG_SZ, " Full found: " + exe, true},
        {"unquoted path with a blank", exe + " /NOSTARTUP", REG_SZ, " Full found: " + cut, false},
        {"no closing quote", "\"" + exe, REG_SZ, " Full found: " + exe, true},
        {"a folder", "\"" + folder.Path() + "\" \"%1\"", REG_SZ, " Full found: " + folder.Path(), false},
        {"a missing file", "\"" + folder.Path() + "\\NOACCESS.EXE\"", REG_SZ,
         " Full found: " + folder.Path() + "\\NOACCESS.EXE", false},
        {"blanks only", "   ", REG_SZ, " Full found: ", false},
        {"two quotes", "\"\"" + exe, REG_SZ, " Full found: ", false},
        {"expandable, left unexpanded", "\"%TEMP%\\MSACCESS.EXE\"", REG_EXPAND_SZ, " Full found: %TEMP%\\MSACCESS.EXE",
         false},
        {"empty", "", REG_SZ, " not found.", false},
    };
    for (const Case& c : cases) {
        PlantedKeys caseKeys;
        caseKeys.SetString(HKEY_CLASSES_ROOT, CommandKey("Access.Application.12"), "", c.command, c.type);
        RecordingLog log(RecordingLog::Off);
        AccessLocations locations(log);
        locations.Discover();
        // Seven lines: the heading plus one outcome per edition. Index 3 is the 2007 outcome.
        ASSERT_EQ(log.Lines().size(), 7u);
        EXPECT_EQ(log.Lines()[3], "Access 2007" + c.logged) << c.name;
        std::string path = "unchanged";
        EXPECT_EQ(locations.FindFullInstall(2007, path), c.found) << c.name;
        EXPECT_EQ(path, c.found ? exe : "unchanged") << c.name;
    }
}

TEST_F(FullInstall, ACommandThatIsNoStringIsNotFound)
{
    const DWORD number = 12;
    // A DWORD as the default value counts as no command.
    keys.SetValue(HKEY_CLASSES_ROOT, CommandKey("Access.Application.12"), "", REG_DWORD, &number, sizeof number);
    // The key exists, its default value does not.
    keys.CreateKey(HKEY_CLASSES_ROOT, CommandKey("Access.Application.14"));
    // The 2010 key holds a string only under another name, so its default value is absent.
    keys.SetString(HKEY_CLASSES_ROOT, CommandKey("Access.Application.14"), "Other", folder.MakeFile("MSACCESS.EXE"));

    RecordingLog log(RecordingLog::Off);
    AccessLocations locations(log);
    locations.Discover();
    ASSERT_EQ(log.Lines().size(), 7u);
    EXPECT_EQ(log.Lines()[3], "Access 2007 not found.");
    EXPECT_EQ(log.Lines()[4], "Access 2010 not found.");
}

TEST_F(FullInstall, OtherYearsAreNeverFound)
{
    for (const FullEdition& edition : FullEditions) {
        // All six ProgIds point at the same file, yet years outside the six never match.
        Register(edition.progId, folder.MakeFile("MSACCESS.EXE"));
    }
    StringLog log;
    AccessLocations locations(log);
    locations.Discover();
    // Covers 2008 and 2004, which fall between known years, the years just past the ends, and 0
    // and -1.
    for (int year : {2008, 0, -1, 2004, 2017}) {
        std::string path = "unchanged";
        EXPECT_FALSE(locations.FindFullInstall(year, path)) << year;
        EXPECT_EQ(path, "unchanged");
    }
}

TEST_F(FullInstall, TheFileIsTestedAnewOnEveryCall)
{
    const std::string exe = folder.MakeFile("MSACCESS.EXE");
    Register("Access.Application.12", exe);
    StringLog log;
    AccessLocations locations(log);
    locations.Discover();
    std::string path;
    ASSERT_TRUE(locations.FindFullInstall(2007, path));
    // Deleting the file after a successful lookup makes the next lookup fail, so Discover does not
    // cache the existence check.
    ASSERT_TRUE(DeleteFileA(exe.c_str()));
    path = "unchanged";
    EXPECT_FALSE(locations.FindFullInstall(2007, path));
    EXPECT_EQ(path, "unchanged");
}

}  // namespace
