#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "core/RegistryValueSet.h"
#include "ScratchKey.h"
#include "StoredValues.h"

namespace {

// The capture of a launch: memory only, against the real registry.
TEST(CaptureInMemory, CapturesAndWritesBackExactlyWhatWasFound)
{
    ScratchKey scratch("CaptureInMemory");
    const std::string key = scratch.Path();
    const HKEY root = HKEY_CURRENT_USER;
    StoreString(root, key, "", "default text");
    StoreString(root, key, "Plain", "Access.Application.12");
    StoreString(root, key, "Expand", "%SystemRoot%\\x.dll", REG_EXPAND_SZ);
    StoreString(root, key, "Empty", "");
    StoreString(root, key, "Lines", "one\ntwo");
    StoreDword(root, key, "Zero", 0);
    StoreDword(root, key, "Max", 4294967295u);
    StoreRaw(root, key, "Binary", REG_BINARY, std::string("\x01\x02\x03", 3));
    StoreRaw(root, key, "ShortDword", REG_DWORD, std::string("\x01\x02", 2));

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
        if (expected[i].hasValue && expected[i].type == RegistryValue::TypeString) {
            EXPECT_EQ(value.text, expected[i].text);
        }
        if (expected[i].hasValue && expected[i].type == RegistryValue::TypeDword) {
            EXPECT_EQ(value.number, expected[i].number);
        }
    }
    EXPECT_FALSE(FileExists(RegistryValueSet::CaptureFilePath()));

    // Access changes things meanwhile.
    DeleteStored(root, key, "");
    StoreString(root, key, "Plain", "Access.Application.14");
    StoreString(root, key, "Expand", "%ProgramFiles%\\other.dll", REG_EXPAND_SZ);
    StoreString(root, key, "Empty", "filled");
    StoreString(root, key, "Lines", "one line");
    StoreDword(root, key, "Zero", 7);
    DeleteStored(root, key, "Max");
    StoreRaw(root, key, "Binary", REG_BINARY, std::string("\x09", 1));
    StoreDword(root, key, "ShortDword", 5);
    StoreString(root, key, "Later", "made by Access");

    for (const RegistryValue& value : set.values) {
        value.WriteToRegistry();
    }

    EXPECT_EQ(ReadStored(root, key, "").type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(ReadStored(root, key, "").Text(), "default text");
    EXPECT_EQ(ReadStored(root, key, "Plain").Text(), "Access.Application.12");
    // An expandable string comes back as a plain string holding the unexpanded text.
    EXPECT_EQ(ReadStored(root, key, "Expand").type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(ReadStored(root, key, "Expand").Text(), "%SystemRoot%\\x.dll");
    EXPECT_EQ(ReadStored(root, key, "Empty").Text(), "");
    EXPECT_EQ(ReadStored(root, key, "Lines").Text(), "one\ntwo");
    EXPECT_EQ(ReadStored(root, key, "Zero").type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(ReadStored(root, key, "Zero").Number(), 0u);
    EXPECT_EQ(ReadStored(root, key, "Max").type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(ReadStored(root, key, "Max").Number(), 4294967295u);
    // What was not captured is left as it is now.
    EXPECT_EQ(ReadStored(root, key, "Binary").data, "\x09");
    EXPECT_EQ(ReadStored(root, key, "ShortDword").Number(), 5u);
    EXPECT_FALSE(ReadStored(root, key, "Missing").exists);
    EXPECT_EQ(ReadStored(root, key, "Later").Text(), "made by Access");
}

TEST(CaptureInMemory, TheTwoMachineRowsLiveUnderLocalMachine)
{
    const std::string office = "SOFTWARE\\Microsoft\\Office\\Common";
    const std::string component =
        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\Components\\"
        "87FA5D886C9174D44BCEB5FA380DE229";
    const std::string componentValue = "00004102110000000000000000F01FEC";
    StoreString(HKEY_LOCAL_MACHINE, office, "LastAccessInstall", "12");
    StoreString(HKEY_LOCAL_MACHINE, component, componentValue, "C:\\Office12\\MSACCESS.EXE");

    RegistryValueSet set(false);
    AddDefaultRegistryValues(set);
    set.CaptureAll();
    ASSERT_EQ(set.values.size(), 351u);
    EXPECT_TRUE(set.values[349].hasValue);
    EXPECT_EQ(set.values[349].text, "12");
    EXPECT_TRUE(set.values[350].hasValue);
    EXPECT_EQ(set.values[350].text, "C:\\Office12\\MSACCESS.EXE");

    StoreString(HKEY_LOCAL_MACHINE, office, "LastAccessInstall", "14");
    DeleteStored(HKEY_LOCAL_MACHINE, component, componentValue);
    for (const RegistryValue& value : set.values) {
        value.WriteToRegistry();
    }
    EXPECT_EQ(ReadStored(HKEY_LOCAL_MACHINE, office, "LastAccessInstall").Text(), "12");
    EXPECT_EQ(ReadStored(HKEY_LOCAL_MACHINE, component, componentValue).Text(), "C:\\Office12\\MSACCESS.EXE");
    EXPECT_FALSE(ReadStored(HKEY_CLASSES_ROOT, office, "LastAccessInstall").exists);

    DeleteStored(HKEY_LOCAL_MACHINE, office, "LastAccessInstall");
    DeleteStored(HKEY_LOCAL_MACHINE, component, componentValue);
}

}  // namespace
