/*
 * Tests RegistryAccess, the logging layer over the registry helpers. Calls write a trace line
 * naming root, key and value to the log the object was built with, and the tests compare those
 * lines through a StringLog or a RecordingLog. RecordingLog::Off shows which lines are traces,
 * dropped by a disabled log, and which are outcome lines that still reach it. Getters return a
 * plain value and report the helper's status through an optional pointer. GetSubKeys throws
 * std::runtime_error when the key can't be opened, and it lists the 64-bit view.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "registry/RegistryAccess.h"
#include "core/StringLog.h"
#include "win32/SystemError.h"
#include "RawRegistry.h"
#include "RecordingLog.h"
#include "ScratchKey.h"

namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

// Only the four roots tested by name get their own name; HKEY_CURRENT_CONFIG and
// HKEY_PERFORMANCE_DATA both come back as "Other".
TEST(RegistryAccess, RootKeyNames)
{
    EXPECT_STREQ(RootKeyName(HKEY_CLASSES_ROOT), "HKEY_CLASSES_ROOT");
    EXPECT_STREQ(RootKeyName(HKEY_CURRENT_USER), "HKEY_CURRENT_USER");
    EXPECT_STREQ(RootKeyName(HKEY_LOCAL_MACHINE), "HKEY_LOCAL_MACHINE");
    EXPECT_STREQ(RootKeyName(HKEY_USERS), "HKEY_USERS");
    EXPECT_STREQ(RootKeyName(HKEY_CURRENT_CONFIG), "Other");
    EXPECT_STREQ(RootKeyName(HKEY_PERFORMANCE_DATA), "Other");
}

TEST(RegistryAccess, StringsAndDwordsWithTheirTraceLines)
{
    ScratchKey machine(HKEY_LOCAL_MACHINE, "AccessStrings");
    ScratchKey user(HKEY_CURRENT_USER, "AccessDwords");
    RecordingLog log(RecordingLog::On);
    const RegistryAccess registry(log);
    // A sentinel that matches none of the expected statuses, so each check shows that the getter
    // wrote the status.
    LONG status = -1;

    // With create false the missing key stays missing, yet the call is still traced.
    EXPECT_EQ(registry.SetString(machine.Root(), machine.Below("k"), "", "x", false), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(KeyExists(machine.Root(), machine.Path()));
    // The apostrophe in "it's" is logged as is, inside the quotes.
    EXPECT_EQ(registry.SetString(machine.Root(), machine.Below("k\\l"), "Name", "it's", true), ERROR_SUCCESS);
    EXPECT_EQ(registry.GetString(machine.Root(), machine.Below("k\\l"), "Name", &status), "it's");
    EXPECT_EQ(status, ERROR_SUCCESS);
    // A missing value gives the empty string; only the status tells it apart from a stored empty
    // string.
    EXPECT_EQ(registry.GetString(machine.Root(), machine.Below("k\\l"), "None", &status), "");
    EXPECT_EQ(status, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(registry.GetString(machine.Root(), machine.Below("k\\l"), "Name"), "it's");  // no status wanted

    EXPECT_EQ(registry.SetDword(user.Root(), user.Below("d"), "N", 4294967295u), ERROR_SUCCESS);
    // GetDword takes no root; the log shows it reads under HKEY_CURRENT_USER.
    EXPECT_EQ(registry.GetDword(user.Below("d"), "N", &status), 4294967295u);
    EXPECT_EQ(status, ERROR_SUCCESS);
    SetRawValue(user.Root(), user.Below("d"), "S", REG_SZ, "5\0"s);
    // A REG_SZ "5" is not converted: the result is 0 with ERROR_INVALID_DATA.
    EXPECT_EQ(registry.GetDword(user.Below("d"), "S", &status), 0u);
    EXPECT_EQ(status, ERROR_INVALID_DATA);

    const std::string m = machine.Path();
    const std::string u = user.Path();
    // Every call, failed or not, leaves exactly one trace line, and the dword is logged in
    // decimal.
    EXPECT_EQ(log.Lines(), (Lines{
                             "Set string: HKEY_LOCAL_MACHINE - '" + m + "\\k' / '' -> 'x'",
                             "Set string: HKEY_LOCAL_MACHINE - '" + m + "\\k\\l' / 'Name' -> 'it's'",
                             "Get string: HKEY_LOCAL_MACHINE - '" + m + "\\k\\l' / 'Name'",
                             "Get string: HKEY_LOCAL_MACHINE - '" + m + "\\k\\l' / 'None'",
                             "Get string: HKEY_LOCAL_MACHINE - '" + m + "\\k\\l' / 'Name'",
                             "Set dword: HKEY_CURRENT_USER - '" + u + "\\d' / 'N' -> '4294967295'",
                             "Get dword: HKEY_CURRENT_USER - '" + u + "\\d' / 'N'",
                             "Get dword: HKEY_CURRENT_USER - '" + u + "\\d' / 'S'",
                         }));
}

TEST(RegistryAccess, GetStringReportsThePrimitiveStatus)
{
    ScratchKey key(HKEY_CURRENT_USER, "AccessGetString");
    SetRawValue(key.Root(), key.Path(), "Dword", REG_DWORD, "\1\0\0\0"s);
    SetRawValue(key.Root(), key.Path(), "Expand", REG_EXPAND_SZ, "%TEMP%\\a\0"s);
    // Zero bytes stored as REG_SZ read as "" with ERROR_SUCCESS.
    SetRawValue(key.Root(), key.Path(), "Empty", REG_SZ, ""s);
    StringLog log;
    const RegistryAccess registry(log);
    const struct {
        const char* value;
        LONG status;
        const char* text;
    } cases[] = {
        {"Dword", ERROR_INVALID_DATA, ""},
        {"Expand", ERROR_SUCCESS, "%TEMP%\\a"},
        {"Empty", ERROR_SUCCESS, ""},
        {"Missing", ERROR_FILE_NOT_FOUND, ""},
    };
    for (const auto& c : cases) {
        LONG status = -1;
        EXPECT_EQ(registry.GetString(key.Root(), key.Path(), c.value, &status), c.text) << c.value;
        EXPECT_EQ(status, c.status) << c.value;
    }
}

TEST(RegistryAccess, OnlyOutcomeLinesReachADisabledLog)
{
    ScratchKey key(HKEY_CURRENT_USER, "AccessDisabled");
    SetRawValue(key.Root(), key.Path(), "V", REG_SZ, "t\0"s);
    RecordingLog log(RecordingLog::Off);
    const RegistryAccess registry(log);
    registry.GetString(key.Root(), key.Path(), "V");
    registry.SetString(key.Root(), key.Path(), "V", "u", true);
    registry.GetDword(key.Path(), "V");
    registry.SetDword(key.Root(), key.Path(), "W", 1);  // after "V": Wine lists values by name
    registry.GetSubKeys(key.Root(), key.Path());
    registry.DeleteKeyTree(key.Below("none"));
    // None of the six calls above, including the delete of a missing key, reaches the disabled
    // log.
    EXPECT_EQ(log.Lines(), Lines{});

    std::string name, value;
    EXPECT_TRUE(registry.GetFirstStringValue(key.Root(), key.Path(), name, value));
    EXPECT_FALSE(registry.GetFirstStringValue(key.Root(), key.Below("none"), name, value));
    // Outcome lines go out even with tracing off. The expected lines are: the found value, the
    // lookup in the missing key, the failed open before the throw, and the registration line,
    // which appears even for a file that doesn't exist.
    EXPECT_THROW(registry.GetSubKeys(key.Root(), key.Below("none")), std::runtime_error);
    registry.RegisterTypeLibrary(FilePath("C:\\none.olb"));
    EXPECT_EQ(log.Lines(), (Lines{
                             "Found: 'V' -> 'u'",
                             "No value found or it wasn't a string",
                             "Couldn't open key:HKEY_CURRENT_USER - '" + key.Below("none") + "'",
                             "Registering dll:C:\\none.olb",
                         }));
}

TEST(RegistryAccess, GetSubKeys)
{
    // The listing reads the 64-bit view (below): the keys are made there.
    ScratchKey key(HKEY_LOCAL_MACHINE, "AccessSubKeys", KEY_WOW64_64KEY);
    // Deeper sits one level further down and must not appear, because the listing covers direct
    // subkeys only.
    CreateKey(key.Root(), key.Below("Parent\\Access.Application.12\\Deeper"), key.View());
    CreateKey(key.Root(), key.Below("Parent\\Alpha"), key.View());
    // A name of 255 characters, which the listing must return whole.
    CreateSubKey(key.Root(), key.Below("Parent"), std::string(255, 'z'), key.View());
    CreateKey(key.Root(), key.Below("Leaf"), key.View());
    StringLog log;
    const RegistryAccess registry(log);

    const auto subKeys = registry.GetSubKeys(key.Root(), key.Below("Parent"));
    ASSERT_TRUE(subKeys);
    EXPECT_EQ(*subKeys, (SubKeyList{"Access.Application.12", "Alpha", std::string(255, 'z')}));
    // A key without subkeys yields an empty list, not a failure.
    const auto none = registry.GetSubKeys(key.Root(), key.Below("Leaf"));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    // Only trace lines appear: a successful listing writes no outcome line.
    EXPECT_EQ(log.Lines(), (Lines{"Get subkeys: HKEY_LOCAL_MACHINE - '" + key.Below("Parent") + "'",
                                  "Get subkeys: HKEY_LOCAL_MACHINE - '" + key.Below("Leaf") + "'"}));
}

// A 32-bit launcher on 64-bit Windows: Windows Installer keeps its per-user data in the 64-bit
// view, and a 32-bit program's reads under HKEY_LOCAL_MACHINE\Software are redirected to the
// 32-bit one (Wow6432Node). The listing must see the 64-bit view.
TEST(RegistryAccess, GetSubKeysListsThe64BitView)
{
    BOOL wow64 = FALSE;
    // Skipped unless this is a 32-bit process under WOW64, and also skipped when IsWow64Process
    // itself fails.
    if (!IsWow64Process(GetCurrentProcess(), &wow64) || !wow64) {
        GTEST_SKIP() << "not a 32-bit program on 64-bit Windows: there is one registry view only";
    }
    const ScratchKey native(HKEY_LOCAL_MACHINE, "AccessSubKeyViews", KEY_WOW64_64KEY);
    const ScratchKey redirected(HKEY_LOCAL_MACHINE, "AccessSubKeyViews", KEY_WOW64_32KEY);
    CreateKey(native.Root(), native.Below("Only64"), native.View());
    CreateKey(redirected.Root(), redirected.Below("Only32"), redirected.View());
    // The views really differ here: each holds its own key only, and this program's own view is
    // the 32-bit one.
    ASSERT_FALSE(KeyExists(native.Root(), native.Below("Only32"), native.View()));
    ASSERT_FALSE(KeyExists(redirected.Root(), redirected.Below("Only64"), redirected.View()));
    // Without a view flag, this process reaches the 32-bit key.
    ASSERT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, redirected.Below("Only32")));

    StringLog log;
    // Although it is given plain HKEY_LOCAL_MACHINE with no view flag, the listing must return
    // only the 64-bit view's key.
    const auto subKeys = RegistryAccess(log).GetSubKeys(HKEY_LOCAL_MACHINE, native.Path());
    ASSERT_TRUE(subKeys);
    EXPECT_EQ(*subKeys, SubKeyList{"Only64"});
}

TEST(RegistryAccess, GetSubKeysOfAMissingKeyThrows)
{
    ScratchKey key(HKEY_CLASSES_ROOT, "AccessSubKeysMissing");
    StringLog log;
    const RegistryAccess registry(log);
    const std::string missing = key.Below("none");
    // FAIL inside the try fails the test when nothing is thrown, and any exception other than
    // std::runtime_error escapes the catch and fails it too.
    try {
        registry.GetSubKeys(key.Root(), missing);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // The message holds the path and the system text for status 2, ERROR_FILE_NOT_FOUND.
        EXPECT_EQ(std::string(e.what()), "Couldn't open registry key: '" + missing + "' -> " + SystemErrorText(2));
    }
    // The trace line comes first, then the outcome line, which has no space after its colon.
    EXPECT_EQ(log.Lines(), (Lines{"Get subkeys: HKEY_CLASSES_ROOT - '" + missing + "'",
                                  "Couldn't open key:HKEY_CLASSES_ROOT - '" + missing + "'"}));
}

TEST(RegistryAccess, GetFirstStringValue)
{
    ScratchKey key(HKEY_LOCAL_MACHINE, "AccessFirstValue");
    SetRawValue(key.Root(), key.Below("Str"), "Path", REG_SZ, "abcd\0"s);
    SetRawValue(key.Root(), key.Below("Default"), "", REG_SZ, "C:\\Office\\\0"s);
    // Stored through the UTF-16 call as 8 bytes: four characters and no NUL, still expected back
    // as "wxyz".
    SetRawValueW(key.Root(), key.Below("NoNul"), L"N", REG_SZ, L"wxyz", 8);
    // 1023 characters plus the NUL is the longest value still found; TooLong, at 1024 characters,
    // is not.
    SetRawValue(key.Root(), key.Below("Full"), "F", REG_SZ, std::string(1023, 'f') + '\0');
    SetRawValue(key.Root(), key.Below("Dword"), "D", REG_DWORD, "\1\0\0\0"s);
    // Refused here, unlike GetString, which returns REG_EXPAND_SZ text.
    SetRawValue(key.Root(), key.Below("Expand"), "E", REG_EXPAND_SZ, "%TEMP%\0"s);
    SetRawValue(key.Root(), key.Below("TooLong"), "T", REG_SZ, std::string(1024, 't') + '\0');
    CreateKey(key.Root(), key.Below("Empty"));
    // Failing rows expect the "old" sentinels back, so name and value are assigned only when a
    // string is found.
    const struct {
        const char* key;
        bool found;
        std::string name;
        std::string value;
    } cases[] = {
        {"Str", true, "Path", "abcd"},  // no NUL comes along
        {"Default", true, "", "C:\\Office\\"},
        {"NoNul", true, "N", "wxyz"},
        {"Full", true, "F", std::string(1023, 'f')},
        {"Dword", false, "old name", "old value"},
        {"Expand", false, "old name", "old value"},
        {"TooLong", false, "old name", "old value"},
        {"Empty", false, "old name", "old value"},
        {"Missing", false, "old name", "old value"},
    };
    for (const auto& c : cases) {
        StringLog log;
        std::string name = "old name";
        std::string value = "old value";
        const std::string path = key.Below(c.key);
        EXPECT_EQ(RegistryAccess(log).GetFirstStringValue(key.Root(), path, name, value), c.found) << c.key;
        EXPECT_EQ(name, c.name) << c.key;
        EXPECT_EQ(value, c.value) << c.key;
        const std::string outcome =
            c.found ? "Found: '" + c.name + "' -> '" + c.value + "'" : "No value found or it wasn't a string";
        // Each call logs exactly two lines, the attempt and then the outcome.
        EXPECT_EQ(log.Lines(), (Lines{"Trying to get first string value from : HKEY_LOCAL_MACHINE - '" + path + "'",
                                      outcome}))
            << c.key;
    }
}

}  // namespace
