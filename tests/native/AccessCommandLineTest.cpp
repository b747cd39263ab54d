#include <gtest/gtest.h>

#include <string>

#include "core/AccessCommandLine.h"

namespace {

TEST(AccessCommandLine, ReplaceAllInPlace)
{
    const struct {
        std::string text, token, replacement, result;
    } cases[] = {
        {"a %X% b %X%", "%X%", "1", "a 1 b 1"},
        {"%X%", "%X%", "<%X%>", "<%X%>"},          // a replacement holding the token is not expanded again
        {"%X%%X%", "%X%", "%X%%X%", "%X%%X%%X%%X%"},
        {"abc", "", "z", "abc"},                   // an empty token replaces nothing
        {"abc", "d", "z", "abc"},
        {"", "a", "z", ""},
        {"aaa", "aa", "b", "ba"},
        {"%x%", "%X%", "1", "%x%"},                // letter case counts
        {"head", "head", "", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        ReplaceAllInPlace(text, c.token, c.replacement);
        EXPECT_EQ(text, c.result) << c.text << " / " << c.token;
    }
}

TEST(AccessCommandLine, CommandKeyPrefixesAreUpperCaseOnly)
{
    const struct {
        std::string cmd;
        bool currentUser;
        std::string key;
    } cases[] = {
        {"HKCU\\Software\\Vendor\\App", true, "Software\\Vendor\\App"},
        {"\"HKCU\\Software\\Vendor\\App\"", true, "Software\\Vendor\\App"},
        {"HKLM\\Software\\Vendor\\App", false, "Software\\Vendor\\App"},
        {"hkcu\\Software\\Vendor\\App", false, "hkcu\\Software\\Vendor\\App"},
        {"Hklm\\Software", false, "Hklm\\Software"},
        {"Software\\Vendor\\App", false, "Software\\Vendor\\App"},
        {"HKCU", false, "HKCU"},
        {"HKCU\\", true, ""},
        {"", false, ""},
        {"\"", false, ""},
    };
    for (const auto& c : cases) {
        const CommandKey key = ParseCommandKey(c.cmd);
        EXPECT_EQ(key.currentUser, c.currentUser) << c.cmd;
        EXPECT_EQ(key.key, c.key) << c.cmd;
    }
    EXPECT_EQ(TitleKey("Software\\Vendor\\App"), "Software\\Vendor\\App\\Run-Time Options");
    EXPECT_EQ(TitleKey(""), "\\Run-Time Options");
}

TEST(AccessCommandLine, TheBlankIsAlwaysPutIn)
{
    EXPECT_EQ(JoinAccessCommandLine(true, "\"C:\\a.mdb\" /runtime", "/cmd go"), "\"C:\\a.mdb\" /runtime /cmd go");
    EXPECT_EQ(JoinAccessCommandLine(true, "", "/cmd go"), " /cmd go");
    EXPECT_EQ(JoinAccessCommandLine(true, "C", ""), "C ");
    EXPECT_EQ(JoinAccessCommandLine(true, "", ""), " ");
    EXPECT_EQ(JoinAccessCommandLine(false, "ignored", "db.mdb /x"), "db.mdb /x");
    EXPECT_EQ(JoinAccessCommandLine(false, "", ""), "");
}

TEST(AccessCommandLine, WindowsProfile)
{
    const std::string folder = "C:\\Users\\ann\\AppData\\Local";
    const struct {
        std::string commandLine, folder, parsed, result;
    } cases[] = {
        // The registry's quoted path with a switch, then the parsed rest: the switch goes.
        {"\"C:\\Apps\\Orders.mdb\" /runtime /cmd go", folder, "/cmd go",
         "\"C:\\Users\\ann\\AppData\\Local\\orders.mdb\" /cmd go"},
        // Only the parsed rest: the old path stays in the appended rest.
        {"\"C:\\Apps\\Orders.mdb\" /runtime", folder, "\"C:\\Apps\\Orders.mdb\" /runtime",
         "\"C:\\Users\\ann\\AppData\\Local\\orders.mdb\" \"C:\\Apps\\Orders.mdb\" /runtime"},
        // Words before the path are kept.
        {"/excl \"D:\\x\\Y.ACCDB\"", folder, "", "/excl \"C:\\Users\\ann\\AppData\\Local\\y.accdb\" "},
        // A folder that already ends in "\" gets no second one.
        {"\"C:\\a\\b.mdb\"", "C:\\Local\\", "", "\"C:\\Local\\b.mdb\" "},
        // No ':' at all (a relative or UNC path): the new path gets its opening quote.
        {"\"Data\\Orders.mdb\" /runtime", folder, "/x", "\"C:\\Users\\ann\\AppData\\Local\\orders.mdb\" /x"},
        {"\\\\server\\share\\Orders.mdb", folder, "", "\"C:\\Users\\ann\\AppData\\Local\\orders.mdb\" "},
        // No database named: the folder with its trailing "\" is the path.
        {"\"Q:\\nothing\" /x", folder, "/x", "\"C:\\Users\\ann\\AppData\\Local\\\" /x"},
        // The folder could not be had.
        {"\"C:\\a\\b.mdb\"", "Failed", "", "\"Failed\\b.mdb\" "},
        // The drive letter unquoted at the start: nothing before it opens the quote, so the new
        // path opens its own (the -WINDOWSPROFILE C:\db.mdb line of the launcher).
        {"C:\\a\\b.mdb", folder, "", "\"C:\\Users\\ann\\AppData\\Local\\b.mdb\" "},
        {"C:\\db.mdb", folder, "C:\\db.mdb", "\"C:\\Users\\ann\\AppData\\Local\\db.mdb\" C:\\db.mdb"},
        // An unquoted path after other words, and a last ':' in a later switch: the new path
        // still opens its quote, the words before it stay.
        {"/excl D:\\x\\Y.mdb", folder, "", "/excl \"C:\\Users\\ann\\AppData\\Local\\y.mdb\" "},
        {"\"C:\\a\\b.mdb\" /wrkgrp x:y", folder, "", "\"C:\\a\\b.mdb\" /wrkgrp \"C:\\Users\\ann\\AppData\\Local\\b.mdb\" "},
        // A ':' at the very start names no drive: the new path still opens its quote.
        {":b.mdb", folder, "", "\"C:\\Users\\ann\\AppData\\Local\\:b.mdb\" "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowsProfileCommandLine(c.commandLine, c.folder, c.parsed), c.result) << c.commandLine;
    }
}

TEST(AccessCommandLine, ExpandTokens)
{
    const struct {
        std::string text, appData, userName, local, result;
    } cases[] = {
        {"%APPDATA%\\x.mdb /user %USERNAME% %LOCALAPPDATA%", "C:\\Roaming", "ann", "C:\\Local",
         "C:\\Roaming\\x.mdb /user ann C:\\Local"},
        {"%appdata% %Username%", "A", "B", "C", "%appdata% %Username%"},
        // A value holding a later token is expanded by the later pass; its own token is not.
        {"%APPDATA%", "%APPDATA%\\%USERNAME%", "ann", "L", "%APPDATA%\\ann"},
        {"%USERNAME%", "A", "%LOCALAPPDATA%", "L", "L"},
        {"%APPDATA%x", "", "", "", "x"},
        {"", "A", "B", "C", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExpandTokens(c.text, c.appData, c.userName, c.local), c.result) << c.text;
    }
}

TEST(AccessCommandLine, QuorbelCandidate)
{
    EXPECT_EQ(QuorbelCandidate("C:\\Secure\\app.mdw"), "C:\\Secure\\quorbel.exe");
    EXPECT_EQ(QuorbelCandidate("C:\\Secure\\"), "C:\\Secure\\quorbel.exe");
    EXPECT_EQ(QuorbelCandidate("app.mdw"), "app.mdw\\quorbel.exe");
    EXPECT_EQ(QuorbelCandidate(""), "\\quorbel.exe");
}

TEST(AccessCommandLine, ProgIdNumber)
{
    const struct {
        std::string progId;
        int number;
    } cases[] = {
        {"Access.Application.12", 12},
        {"Access.Application.9", 9},
        {"Xxxxxx.Xxxxxxxxxxx.14", 14},  // the first 19 characters are dropped unread
        {"Access.Application.", 0},
        {"Access.Application", 0},
        {"Access.Application. 11x", 11},
        {"Access.Application.-3", -3},
        {"Access.Application.+7", 7},
        {"Access.Application.abc", 0},
        {"Access.Application.99999999999999", 2147483647},
        {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgIdNumber(c.progId), c.number) << c.progId;
    }
}

TEST(AccessCommandLine, KeepsObjectLibrary)
{
    const struct {
        std::string before, after;
        bool keeps;
    } cases[] = {
        {"Access.Application.11", "Access.Application.12", true},
        {"Access.Application.12", "Access.Application.12", true},  // equal counts as not older
        {"Access.Application.12", "Access.Application.14", false},
        {"Access.Application.14", "Access.Application.12", false},
        {"Access.Application.16", "Access.Application.16", false},
        {"", "Access.Application.12", false},
        {"Access.Application.11", "", false},
        {"Access.Application.11", "Access.Application.13", true},
        {"Access.Application.x", "Access.Application.10", true},  // no number reads as 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeepsObjectLibrary(c.before, c.after), c.keeps) << c.before << " -> " << c.after;
    }
}

}  // namespace
