#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "registry/RegistryAccess.h"
#include "win32/RegistryPrimitives.h"
#include "core/StringLog.h"
#include "RawRegistry.h"
#include "win32/UniqueHandle.h"
#include "ScratchKey.h"
#include "ThrowawayPrefix.h"

namespace {

using namespace std::string_literals;

// The code under test deletes under HKEY_CLASSES_ROOT, where a fault could take keys that are not
// the test's.
class DeleteKeyTree : public testing::Test {
protected:
    void SetUp() override { RequireThrowawayPrefix(); }
};

void MakeTree(const ScratchKey& key)
{
    SetRawValue(key.Root(), key.Below("Top"), "", REG_SZ, "top\0"s);
    SetRawValue(key.Root(), key.Below("Top\\A\\A1\\Leaf"), "v", REG_SZ, "1\0"s);
    CreateKey(key.Root(), key.Below("Top\\A\\A2"));
    SetRawValue(key.Root(), key.Below("Top\\B"), "n", REG_DWORD, "\1\0\0\0"s);
    CreateKey(key.Root(), key.Below("Top\\C\\C1\\C2"));
}

TEST_F(DeleteKeyTree, RemovesATreeThreeLevelsDeep)
{
    ScratchKey key(HKEY_CLASSES_ROOT, "DeleteTree");
    MakeTree(key);
    CreateKey(key.Root(), key.Below("Sibling"));
    StringLog log;
    RegistryAccess(log).DeleteKeyTree(key.Below("Top"));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Trying to delete key: HKEY_CLASSES_ROOT - '" + key.Below("Top") + "'"}));
    EXPECT_FALSE(KeyExists(key.Root(), key.Below("Top")));
    EXPECT_TRUE(KeyExists(key.Root(), key.Below("Sibling")));
}

TEST_F(DeleteKeyTree, MissingKeyOnlyLogs)
{
    ScratchKey key(HKEY_CLASSES_ROOT, "DeleteMissing");
    CreateKey(key.Root(), key.Path());
    StringLog log;
    RegistryAccess(log).DeleteKeyTree(key.Below("None"));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(KeyExists(key.Root(), key.Path()));
    EXPECT_EQ(DeleteRegTree(key.Root(), key.Below("None").c_str()), ERROR_FILE_NOT_FOUND);
}

TEST_F(DeleteKeyTree, RefusesANameOfTheRootItself)
{
    ScratchKey key(HKEY_CLASSES_ROOT, "DeleteEmpty");
    CreateKey(key.Root(), key.Path());
    // Under HKEY_CLASSES_ROOT one leading backslash is dropped, so "\" opens the root as "" does.
    HKEY root = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "\\", 0, KEY_READ, &root), ERROR_SUCCESS);
    const RegistryKeyHandle rootKey(root);
    for (const char* name : {"", "\\", "\\\\"}) {
        StringLog log;
        RegistryAccess(log).DeleteKeyTree(name);
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Trying to delete key: HKEY_CLASSES_ROOT - '" +
                                                         std::string(name) + "'"}));
        EXPECT_TRUE(KeyExists(key.Root(), key.Path())) << name;
        EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, "CLSID")) << name;
        EXPECT_EQ(DeleteRegTree(key.Root(), name), ERROR_INVALID_PARAMETER) << name;
    }
    EXPECT_EQ(DeleteRegTree(key.Root(), nullptr), ERROR_INVALID_PARAMETER);
}

// A subkey that cannot be opened for writing, or cannot be deleted, ends the walk with its status
// instead of turning up at index 0 again and again. What was deleted before it stays deleted.
TEST_F(DeleteKeyTree, StopsAtASubkeyItCannotOpen)
{
    ScratchKey key(HKEY_CLASSES_ROOT, "DeleteLocked");
    CreateKey(key.Root(), key.Below("Top\\A_free\\deep"));
    CreateKey(key.Root(), key.Below("Top\\B_locked"));
    CreateKey(key.Root(), key.Below("Top\\C_free"));
    // Readable, but neither values nor subkeys may be written.
    ASSERT_EQ(SetKeySecurity(key.Root(), key.Below("Top\\B_locked"), "D:(A;;KR;;;WD)"), ERROR_SUCCESS);

    EXPECT_EQ(DeleteRegTree(key.Root(), key.Below("Top").c_str()), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(KeyExists(key.Root(), key.Below("Top\\A_free")));
    EXPECT_TRUE(KeyExists(key.Root(), key.Below("Top\\B_locked")));
    EXPECT_TRUE(KeyExists(key.Root(), key.Below("Top\\C_free")));

    StringLog log;
    RegistryAccess(log).DeleteKeyTree(key.Below("Top"));
    EXPECT_TRUE(KeyExists(key.Root(), key.Below("Top\\B_locked")));
}

// Wine accepts a key name of 256 characters, one more than the enumeration buffer holds: its
// parent can be opened but never emptied, so deleting the parent fails.
TEST_F(DeleteKeyTree, StopsAtASubkeyItCannotDelete)
{
    ScratchKey key(HKEY_CLASSES_ROOT, "DeleteStuck");
    CreateKey(key.Root(), key.Below("Top\\A_free\\deep"));
    CreateKey(key.Root(), key.Below("Top\\B_stuck"));
    CreateSubKey(key.Root(), key.Below("Top\\B_stuck"), std::string(256, 'n'));
    CreateKey(key.Root(), key.Below("Top\\C_free"));

    EXPECT_NE(DeleteRegTree(key.Root(), key.Below("Top").c_str()), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists(key.Root(), key.Below("Top\\A_free")));
    EXPECT_TRUE(KeyExists(key.Root(), key.Below("Top\\B_stuck")));
    EXPECT_TRUE(KeyExists(key.Root(), key.Below("Top\\C_free")));
}

}  // namespace
