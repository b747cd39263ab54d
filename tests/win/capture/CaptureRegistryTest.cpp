/*
 * These tests check the in-memory capture of a launch, a RegistryValueSet built with false,
 * against the real registry. Rows are added for each value, CaptureAll fills them, the registry is
 * changed, and writing every row back must restore exactly what was captured. Rows that were not
 * captured must leave the registry as it is. The first test covers the value kinds under a scratch
 * key in HKEY_CURRENT_USER. The second checks that the default table's last two rows read and
 * write HKEY_LOCAL_MACHINE.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "core/RegistryValueSet.h"
#include "ScratchKey.h"
#include "RawRegistry.h"
#include "TempFiles.h"
#include "ThrowawayPrefix.h"

namespace {

// The capture of a launch: memory only, against the real registry.
TEST(CaptureInMemory, CapturesAndWritesBackExactlyWhatWasFound)
{
    ScratchKey scratch("CaptureInMemory");
    const std::string key = scratch.Path();
    const HKEY root = HKEY_CURRENT_USER;
    SetStringValue(root, key, "", "default text");
    SetStringValue(root, key, "Plain", "Access.Application.12");
    SetStringValue(root, key, "Expand", "%SystemRoot%\\x.dll", REG_EXPAND_SZ);
    SetStringValue(root, key, "Empty", "");
    SetStringValue(root, key, "Lines", "one\ntwo");
    SetDwordValue(root, key, "Zero", 0);
    SetDwordValue(root, key, "Max", 4294967295u);
    // REG_BINARY data, and a REG_DWORD only two bytes long, are values the capture does not take.
    // Both rows stay without a value.
    SetRawValue(root, key, "Binary", REG_BINARY, std::string("\x01\x02\x03", 3));
    SetRawValue(root, key, "ShortDword", REG_DWORD, std::string("\x01\x02", 2));

    // "Missing" is never created and "Later" appears only after the capture. Neither has a
    // captured value, so write-back leaves them alone.
    const char* names[] = {"", "Plain", "Expand", "Empty", "Lines", "Zero", "Max", "Binary", "ShortDword", "Missing", "Later"};
    RegistryValueSet set(false);
    for (const char* name : names) {
        set.values.emplace_back(RegistryRoot::CurrentUser, key, name);
    }
    set.CaptureAll();

    struct Expected {
        bool hasValue;
        int type;
        std::string text;
        std::uint32_t number;
    };
    // Zero is captured with hasValue true and number 0, so a zero DWORD stays distinct from an
    // absent value.
    const Expected expected[] = {
        {true, RegistryValue::TypeString, "default text", 0},
        {true, RegistryValue::TypeString, "Access.Application.12", 0},
        {true, RegistryValue::TypeString, "%SystemRoot%\\x.dll", 0},
        {true, RegistryValue::TypeString, "", 0},
        {true, RegistryValue::TypeString, "one\ntwo", 0},
        {true, RegistryValue::TypeDword, "", 0},
        {true, RegistryValue::TypeDword, "", 4294967295u},
        {false, RegistryValue::TypeDword, "", 0},
        {false, RegistryValue::TypeDword, "", 0},
        {false, RegistryValue::TypeString, "", 0},
        {false, RegistryValue::TypeString, "", 0},
    };
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const RegistryValue& value = set.values[i];
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(value.hasValue, expected[i].hasValue);
        EXPECT_EQ(value.type, expected[i].type);
        // Text is compared only for string rows that hold a value, and number only for DWORD rows
        // that hold one.
        if (expected[i].hasValue && expected[i].type == RegistryValue::TypeString) {
            EXPECT_EQ(value.text, expected[i].text);
        }
        if (expected[i].hasValue && expected[i].type == RegistryValue::TypeDword) {
            EXPECT_EQ(value.number, expected[i].number);
        }
    }
    EXPECT_FALSE(PathExists(RegistryValueSet::CaptureFilePath()));

    // Access changes things meanwhile.
    DeleteValue(root, key, "");
    SetStringValue(root, key, "Plain", "Access.Application.14");
    SetStringValue(root, key, "Expand", "%ProgramFiles%\\other.dll", REG_EXPAND_SZ);
    SetStringValue(root, key, "Empty", "filled");
    SetStringValue(root, key, "Lines", "one line");
    SetDwordValue(root, key, "Zero", 7);
    DeleteValue(root, key, "Max");
    SetRawValue(root, key, "Binary", REG_BINARY, std::string("\x09", 1));
    SetDwordValue(root, key, "ShortDword", 5);
    SetStringValue(root, key, "Later", "made by Access");

    for (const RegistryValue& value : set.values) {
        value.WriteToRegistry();
    }

    // The default value, deleted after the capture, is created again as REG_SZ.
    EXPECT_EQ(GetRawValue(root, key, "").type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(GetRawValue(root, key, "").Text(), "default text");
    EXPECT_EQ(GetRawValue(root, key, "Plain").Text(), "Access.Application.12");
    // An expandable string comes back as a plain string holding the unexpanded text.
    EXPECT_EQ(GetRawValue(root, key, "Expand").type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(GetRawValue(root, key, "Expand").Text(), "%SystemRoot%\\x.dll");
    EXPECT_EQ(GetRawValue(root, key, "Empty").Text(), "");
    EXPECT_EQ(GetRawValue(root, key, "Lines").Text(), "one\ntwo");
    EXPECT_EQ(GetRawValue(root, key, "Zero").type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(GetRawValue(root, key, "Zero").Number(), 0u);
    // The deleted "Max" value comes back as a REG_DWORD holding 4294967295.
    EXPECT_EQ(GetRawValue(root, key, "Max").type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(GetRawValue(root, key, "Max").Number(), 4294967295u);
    // What was not captured is left as it is now.
    EXPECT_EQ(GetRawValue(root, key, "Binary").bytes, "\x09");
    EXPECT_EQ(GetRawValue(root, key, "ShortDword").Number(), 5u);
    EXPECT_FALSE(GetRawValue(root, key, "Missing").Exists());
    EXPECT_EQ(GetRawValue(root, key, "Later").Text(), "made by Access");
}

TEST(CaptureInMemory, TheTwoMachineRowsLiveUnderLocalMachine)
{
    RequireThrowawayPrefix();  // the machine's own Office and Installer keys
    const std::string office = "SOFTWARE\\Microsoft\\Office\\Common";
    const std::string component =
        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\Components\\"
        "87FA5D886C9174D44BCEB5FA380DE229";
    const std::string componentValue = "00004102110000000000000000F01FEC";
    SetStringValue(HKEY_LOCAL_MACHINE, office, "LastAccessInstall", "12");
    SetStringValue(HKEY_LOCAL_MACHINE, component, componentValue, "C:\\Office12\\MSACCESS.EXE");

    RegistryValueSet set(false);
    AddDefaultRegistryValues(set);
    set.CaptureAll();
    // The table has 351 rows. Indices 349 and 350 are the two values planted above.
    ASSERT_EQ(set.values.size(), 351u);
    EXPECT_TRUE(set.values[349].hasValue);
    EXPECT_EQ(set.values[349].text, "12");
    EXPECT_TRUE(set.values[350].hasValue);
    EXPECT_EQ(set.values[350].text, "C:\\Office12\\MSACCESS.EXE");

    SetStringValue(HKEY_LOCAL_MACHINE, office, "LastAccessInstall", "14");
    DeleteValue(HKEY_LOCAL_MACHINE, component, componentValue);
    for (const RegistryValue& value : set.values) {
        value.WriteToRegistry();
    }
    EXPECT_EQ(GetRawValue(HKEY_LOCAL_MACHINE, office, "LastAccessInstall").Text(), "12");
    EXPECT_EQ(GetRawValue(HKEY_LOCAL_MACHINE, component, componentValue).Text(), "C:\\Office12\\MSACCESS.EXE");
    // The rows are read and written under HKEY_LOCAL_MACHINE only, so the same path under
    // HKEY_CLASSES_ROOT gains no value.
    EXPECT_FALSE(GetRawValue(HKEY_CLASSES_ROOT, office, "LastAccessInstall").Exists());

    // Both planted machine values are removed, so the machine's keys are left as the test found
    // them.
    DeleteValue(HKEY_LOCAL_MACHINE, office, "LastAccessInstall");
    DeleteValue(HKEY_LOCAL_MACHINE, component, componentValue);
}

}  // namespace
