/*
 * Exercises AclCommand directly, without the command-line parser: SetObject, AddACE and
 * BuildAccessMasks, plus KeyPermissionMask and SplitAtSeparator. Engine messages go through the
 * output callback, which the tests point at Record so the exact lines written can be compared.
 * AddACE only stores entries and counts them per list; BuildAccessMasks then turns permission
 * words into registry key masks, fills in default inheritance and splits a both-audit entry in
 * two.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aclcore/AclCommand.h"
#include "aclcore/AclConstants.h"
#include "aclcore/AclText.h"
#include "aclcore/KeyPermissions.h"

namespace {

// Shared by every test that sets the callback, so each of them clears it first.
std::vector<std::string> recorded;
void Record(const std::string& text)
{
    recorded.push_back(text);
}

TEST(AclCommand, SetObjectTakesNamesAndTheFiveTypes)
{
    AclCommand engine;
    engine.computerName = "far";
    // A successful set also empties computerName.
    EXPECT_EQ(engine.SetObject("machine\\x", 4), 0);
    EXPECT_EQ(engine.objectName, "machine\\x");
    EXPECT_EQ(engine.objectType, 4);
    EXPECT_EQ(engine.computerName, "");
    // Each refused type returns 3 and resets name and type, so no half-set object is left behind.
    for (const int type : {0, 6, -1}) {
        EXPECT_EQ(engine.SetObject("x", type), 3);
        EXPECT_EQ(engine.objectName, "");
        EXPECT_EQ(engine.objectType, 0);
    }
    EXPECT_EQ(engine.SetObject("x", 1), 0);
    EXPECT_EQ(engine.SetObject("", 4), 3);
    EXPECT_EQ(engine.objectName, "");
}

TEST(AclCommand, AddAceChecksModesAgainstTheList)
{
    struct Case {
        int aclType;
        int accessMode;
        bool accepted;
    };
    std::vector<Case> cases;
    // Tries modes 0 to 12 on each list: a DACL takes modes 1 to 4, a SACL takes 4, 5, 6 and 11,
    // and list type 3 takes none. Each refusal returns 3, stores nothing and writes exactly one
    // message.
    for (int mode = 0; mode <= 12; ++mode) {
        cases.push_back({AclTypeDacl, mode, mode >= 1 && mode <= 4});
        cases.push_back({AclTypeSacl, mode, mode == 4 || mode == 5 || mode == 6 || mode == 11});
        cases.push_back({3, mode, false});
    }
    for (const Case& c : cases) {
        recorded.clear();
        AclCommand engine;
        engine.output = Record;
        EXPECT_EQ(engine.AddACE("x", false, "full", 0, false, c.accessMode, c.aclType), c.accepted ? 0 : 3)
            << c.aclType << " " << c.accessMode;
        EXPECT_EQ(engine.aceList.size(), c.accepted ? 1u : 0u);
        EXPECT_EQ(recorded, c.accepted ? std::vector<std::string>{}
                                       : std::vector<std::string>{
                                             "ERROR: AddACE: Invalid access mode for this ACL type specified."});
    }
}

TEST(AclCommand, AddAceRefusals)
{
    recorded.clear();
    AclCommand engine;
    engine.output = Record;
    // An empty trustee is refused, and so is inheritance 0x10 marked as given; the same 0x10 with
    // the flag false is accepted, so only given inheritance is checked.
    EXPECT_EQ(engine.AddACE("", true, "full", 0, false, AccessModeSet, AclTypeDacl), 3);
    EXPECT_EQ(engine.AddACE("x", true, "full", 0x10, true, AccessModeSet, AclTypeDacl), 3);
    EXPECT_EQ(engine.AddACE("x", true, "full", 0x10, false, AccessModeSet, AclTypeDacl), 0);
    EXPECT_EQ(recorded, (std::vector<std::string>{"ERROR: AddACE: No trustee specified.",
                                                   "ERROR: AddACE: Invalid inheritance specified."}));
    EXPECT_EQ(engine.daclAceCount, 1);
}

TEST(AclCommand, PermissionWordsOfARegistryKey)
{
    struct Case {
        std::string permissions;
        int result;
        std::uint32_t mask;
    };
    // Words match in any case and are ORed together; read already holds query_val, so adding it
    // changes nothing. An empty list gives mask 0 and a trailing comma is ignored, but a leading
    // comma, a blank after a comma or an unknown word makes BuildAccessMasks return 9.
    const std::vector<Case> cases = {
        {"full", 0, 0xF003F},
        {"read", 0, 0x20019},
        {"FULL", 0, 0xF003F},
        {"query_val,set_val,create_subkey,enum_subkeys,notify,create_link", 0, 0x3F},
        {"delete,write_dacl,write_owner,read_access", 0, 0xF0000},
        {"read,query_val", 0, 0x20019},
        {"", 0, 0},
        {"write", 9, 0},
        {"full,", 0, 0xF003F},
        {",full", 9, 0},
        {"full, read", 9, 0},
    };
    for (const Case& c : cases) {
        AclCommand engine;
        ASSERT_EQ(engine.AddACE("x", false, c.permissions, 0, false, AccessModeSet, AclTypeDacl), 0);
        EXPECT_EQ(engine.BuildAccessMasks(), c.result) << c.permissions;
        if (c.result == 0) {
            EXPECT_EQ(engine.aceList[0]->accessMask, c.mask) << c.permissions;
            // An entry without given inheritance gets InheritContainer.
            EXPECT_EQ(engine.aceList[0]->inheritance, InheritContainer) << c.permissions;
        }
    }
}

TEST(AclCommand, MasksKeepGivenInheritanceAndAuditDropsSynchronize)
{
    AclCommand engine;
    ASSERT_EQ(engine.AddACE("x", false, "read", InheritObject, true, AccessModeGrant, AclTypeDacl), 0);
    ASSERT_EQ(engine.AddACE("y", true, "full", 0, false, AccessModeAuditBoth, AclTypeSacl), 0);
    // The both-audit entry becomes a failure entry at index 1 and a success entry at index 2, so
    // two ACEs come out as three and the SACL count rises to 2. Both copies keep trustee, SID flag
    // and list, while the DACL entry keeps its given InheritObject.
    ASSERT_EQ(engine.BuildAccessMasks(), 0);
    ASSERT_EQ(engine.aceList.size(), 3u);
    EXPECT_EQ(engine.aceList[0]->inheritance, InheritObject);
    EXPECT_EQ(engine.aceList[1]->accessMode, AccessModeAuditFailure);
    EXPECT_EQ(engine.aceList[2]->accessMode, AccessModeAuditSuccess);
    for (const std::size_t i : {1u, 2u}) {
        EXPECT_EQ(engine.aceList[i]->accessMask, 0xF003Fu);  // KEY_ALL_ACCESS has no SYNCHRONIZE bit
        EXPECT_EQ(engine.aceList[i]->inheritance, InheritContainer);
        EXPECT_EQ(engine.aceList[i]->trustee.name, "y");
        EXPECT_TRUE(engine.aceList[i]->trustee.isSid);
        EXPECT_EQ(engine.aceList[i]->aclType, AclTypeSacl);
    }
    EXPECT_EQ(engine.daclAceCount, 1);
    EXPECT_EQ(engine.saclAceCount, 2);
    EXPECT_EQ(KeyPermissionMask("Read_Access"), 0x20000u);
}

TEST(AclText, SplitAtSeparatorCases)
{
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a;;b", {"a", "", "b"}},
        {";a", {"", "a"}},
        {"a;", {"a"}},
        {";", {""}},
        {";;", {"", ""}},
    };
    // Starts from a nonempty vector to show that the old contents are replaced, not appended to. A
    // trailing separator adds no empty piece, but a leading one does.
    for (const Case& c : cases) {
        std::vector<std::string> pieces = {"old"};
        SplitAtSeparator(c.text, ';', pieces);
        EXPECT_EQ(pieces, c.pieces) << c.text;
    }
}

}  // namespace
