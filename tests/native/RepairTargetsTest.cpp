#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "aclcore/AclArguments.h"
#include "aclcore/RepairTargets.h"

namespace {

std::vector<std::string> ClassesRootTargets()
{
    std::vector<std::string> keys;
    for (const RepairTarget& target : RepairTargetsFromTable()) {
        if (target.root == RegistryRoot::ClassesRoot) {
            keys.push_back(target.key);
        }
    }
    return keys;
}

TEST(RepairTargets, TheTableGives164ClassesCommandsThenTwoMachineCommands)
{
    const std::vector<RepairTarget> targets = RepairTargetsFromTable();
    ASSERT_EQ(targets.size(), 166u);
    for (std::size_t i = 0; i < 164; ++i) {
        EXPECT_EQ(targets[i].root, RegistryRoot::ClassesRoot) << i;
    }
    EXPECT_EQ(targets[164].root, RegistryRoot::LocalMachine);
    EXPECT_EQ(targets[164].key, "SOFTWARE\\MICROSOFT\\OFFICE\\COMMON");
    EXPECT_EQ(targets[165].root, RegistryRoot::LocalMachine);
    EXPECT_EQ(targets[165].key,
              "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\INSTALLER\\USERDATA\\S-1-5-18\\COMPONENTS\\"
              "87FA5D886C9174D44BCEB5FA380DE229");
}

TEST(RepairTargets, TwelveTargetsComeTwiceAndNothingElseRepeats)
{
    const std::vector<std::string> keys = ClassesRootTargets();
    std::map<std::string, int> counts;
    for (const std::string& key : keys) {
        ++counts[key];
    }
    EXPECT_EQ(counts.size(), 152u);
    std::set<std::string> twice;
    for (const auto& [key, count] : counts) {
        EXPECT_LE(count, 2) << key;
        if (count == 2) {
            twice.insert(key);
        }
    }
    const std::set<std::string> expected = {
        ".ACCDA", ".ACCDC", ".ACCDE", ".ACCDR", ".ACCDT", "PIPFILE",
        "ACCESS.SHORTCUT.FORM", "ACCESS.SHORTCUT.MACRO", "ACCESS.SHORTCUT.MODULE",
        "ACCESS.SHORTCUT.QUERY", "ACCESS.SHORTCUT.REPORT", "ACCESS.SHORTCUT.TABLE",
    };
    EXPECT_EQ(twice, expected);
    // Twice in a row: both commands run, one after the other.
    const auto first = std::find(keys.begin(), keys.end(), ".ACCDA");
    ASSERT_NE(first, keys.end());
    ASSERT_NE(first + 1, keys.end());
    EXPECT_EQ(*(first + 1), ".ACCDA");
}

TEST(RepairTargets, KindsOfKeysReduceToTheirRepairLevel)
{
    const std::vector<std::string> keys = ClassesRootTargets();
    const auto has = [&](const std::string& key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
    EXPECT_TRUE(has("MIME\\DATABASE"));
    EXPECT_TRUE(has("CLSID\\{73A4C9C1-D68D-11D0-98BF-00A0C90DC8D9}"));
    EXPECT_TRUE(has("ACCESS.ACCDAEXTENSION"));
    EXPECT_TRUE(has("TYPELIB\\{4AFFC9A0-5F99-101B-AF4E-00AA003F0F07}"));
    for (const std::string& key : keys) {
        EXPECT_EQ(key.find("CURVER"), std::string::npos) << key;
        const bool secondLevel = key.rfind("CLSID\\", 0) == 0 || key.rfind("TYPELIB\\", 0) == 0 ||
                                 key.rfind("MIME\\", 0) == 0 || key.rfind("INTERFACE\\", 0) == 0;
        EXPECT_EQ(std::count(key.begin(), key.end(), '\\'), secondLevel ? 1 : 0) << key;
    }
}

TEST(RepairTargets, ReductionOfHandMadeKeys)
{
    struct Case {
        std::vector<std::string> keys;
        std::vector<std::string> targets;
    };
    const std::vector<Case> cases = {
        // Case differences sort together and reduce to one target.
        {{"Foo\\a", "FOO\\b", "foo\\c"}, {"FOO"}},
        // One-part keys are used whole and never dropped as repeats.
        {{"x", "X"}, {"X", "X"}},
        // ... with their trailing blanks and their leading or trailing backslashes.
        {{"\\y \\"}, {"\\Y \\"}},
        {{"z  "}, {"Z  "}},
        // A key of backslashes only gives no target.
        {{"\\\\\\"}, {}},
        // A one-part key, then the same name with more parts: the parts repeat the previous one.
        {{"A", "A\\b"}, {"A"}},
        // Second level for these four kinds, runs of separators count once.
        {{"clsid\\\\{1}\\InprocServer32", "CLSID\\{1}", "clsid\\{2}"}, {"CLSID\\{1}", "CLSID\\{2}"}},
        {{"Interface\\{9}\\TypeLib", "Mime\\Database\\x"}, {"INTERFACE\\{9}", "MIME\\DATABASE"}},
        // "\" and "_" sort before every letter: "A_B" comes before "AB".
        {{"ab\\x", "a_b\\x"}, {"A_B", "AB"}},
        // Repeats are only caught next to each other: "X.1" sorts between "X" and "X\\...".
        {{"x\\sub", "x.1\\a", "x"}, {"X", "X.1", "X"}},
        // The trailing blanks of a part go.
        {{"Key \\sub"}, {"KEY"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReduceClassesRootKeys(c.keys), c.targets) << c.keys.front();
    }
}

TEST(RepairTargets, MachineKeysAreUsedWholeAndSorted)
{
    EXPECT_EQ(ReduceLocalMachineKeys({"Software\\b", "SOFTWARE\\A\\c", "software\\b"}),
              (std::vector<std::string>{"SOFTWARE\\A\\C", "SOFTWARE\\B", "SOFTWARE\\B"}));
}

TEST(RepairTargets, LessIgnoreCaseOrder)
{
    EXPECT_TRUE(LessIgnoreCase("abc", "ABD"));
    EXPECT_FALSE(LessIgnoreCase("ABC", "abc"));
    EXPECT_FALSE(LessIgnoreCase("abc", "ABC"));
    EXPECT_TRUE(LessIgnoreCase("ab", "AB\\"));
    EXPECT_TRUE(LessIgnoreCase("a\\", "aa"));
    EXPECT_TRUE(LessIgnoreCase("a_", "aa"));
    EXPECT_TRUE(LessIgnoreCase("Z", "\xE9"));  // bytes compare unsigned
}

TEST(RepairTargets, SplitKeyPathCases)
{
    struct Case {
        std::string text;
        std::vector<std::string> parts;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"\\\\", {}},
        {"a", {"a"}},
        {"\\a\\\\b\\", {"a", "b"}},
        {"a  \\ b ", {"a", " b"}},
        {"a\\   \\c", {"a", "", "c"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> parts = {"kept"};
        const int count = SplitKeyPath(c.text, "\\", parts);
        EXPECT_EQ(count, static_cast<int>(c.parts.size())) << c.text;
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), c.parts.begin(), c.parts.end());
        EXPECT_EQ(parts, expected) << c.text;
    }
}

TEST(RepairTargets, CommandTextForEachRoot)
{
    EXPECT_EQ(AclCommandForKey(".ACCDB", RegistryRoot::ClassesRoot),
              "-on \"HKEY_LOCAL_MACHINE\\SOFTWARE\\CLASSES\\.ACCDB\" -ot reg -actn ace -ace "
              "\"n:S-1-5-32-545;p:full;s:y\" -actn clear -clr \"dacl,sacl\"");
    EXPECT_EQ(AclCommandForKey("SOFTWARE\\MICROSOFT\\OFFICE\\COMMON", RegistryRoot::LocalMachine),
              "-on \"HKEY_LOCAL_MACHINE\\SOFTWARE\\MICROSOFT\\OFFICE\\COMMON\" -ot reg -actn ace -ace "
              "\"n:S-1-5-32-545;p:full;s:y\" -actn clear -clr \"dacl,sacl\"");
}

TEST(RepairTargets, EveryCommandOfTheTableSplitsIntoItsTwelveArguments)
{
    std::size_t longestCommand = 0;
    for (const RepairTarget& target : RepairTargetsFromTable()) {
        const std::string command = AclCommandForKey(target.key, target.root);
        longestCommand = std::max(longestCommand, command.size());
        const std::vector<std::string> arguments = SplitAclCommand(command);
        ASSERT_EQ(arguments.size(), 13u) << command;
        const std::string rootText = target.root == RegistryRoot::ClassesRoot
                                         ? "HKEY_LOCAL_MACHINE\\SOFTWARE\\CLASSES\\"
                                         : "HKEY_LOCAL_MACHINE\\";
        EXPECT_EQ(arguments[2], rootText + target.key);
        EXPECT_EQ(arguments[8], "n:S-1-5-32-545;p:full;s:y");
        EXPECT_EQ(arguments[12], "dacl,sacl");
    }
    EXPECT_EQ(longestCommand, 218u);
}

}  // namespace
