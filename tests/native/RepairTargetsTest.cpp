/*
 * Checks the fixed list that RepairTargetsFromTable yields: classes-root keys cut to their repair
 * level in sorted order, followed by two machine keys. It also checks the rules behind that list.
 * ReduceClassesRootKeys and ReduceLocalMachineKeys build the targets, LessIgnoreCase orders the
 * keys, and SplitKeyPath breaks keys into parts. The last tests check that AclCommandForKey turns
 * each target into a command and that SplitAclCommand recovers its arguments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "aclcore/AclArguments.h"
#include "aclcore/RepairTargets.h"

namespace {

// Keeps the classes-root targets in table order, repeats included, so tests can count them and
// find neighbours.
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
    // 164 classes-root targets followed by the two machine targets, with the machine keys last.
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

TEST(RepairTargets, TheTableGivesExactlyTheseTargetsInThisOrder)
{
    // In sorted order, with the twelve neighbouring repeats; then the two machine keys whole.
    const std::vector<std::string> classesRoot = {
        ".ACCDA", ".ACCDA", ".ACCDB", ".ACCDC", ".ACCDC", ".ACCDE", ".ACCDE", ".ACCDR", ".ACCDR", ".ACCDT", ".ACCDT",
        ".ACCDU", ".ACCDW", ".ACCFT", ".ADE", ".ADN", ".ADP", ".LACCDB", ".LDB", ".MAD", ".MAF", ".MAM", ".MAQ",
        ".MAR", ".MAT", ".MDA", ".MDB", ".MDE", ".MDN", ".MDT", ".MDW", ".MDZ", ".PIP", "ACCESS.ACCDAEXTENSION",
        "ACCESS.ACCDCFILE", "ACCESS.ACCDEFILE", "ACCESS.ACCDTFILE", "ACCESS.ACCFTFILE", "ACCESS.ADEFILE",
        "ACCESS.APPLICATION", "ACCESS.BLANKDATABASETEMPLATE", "ACCESS.BLANKPROJECTTEMPLATE", "ACCESS.DATABASE",
        "ACCESS.DATABASEWIZARDTEMPLATE", "ACCESS.EXTENSION", "ACCESS.LOCKFILE", "ACCESS.MDBFILE", "ACCESS.MDEFILE",
        "ACCESS.PROJECT", "ACCESS.SHORTCUT.DATAACCESSPAGE", "ACCESS.SHORTCUT.DATAACCESSPAGE.1",
        "ACCESS.SHORTCUT.DIAGRAM", "ACCESS.SHORTCUT.DIAGRAM.1", "ACCESS.SHORTCUT.FORM", "ACCESS.SHORTCUT.FORM.1",
        "ACCESS.SHORTCUT.FORM", "ACCESS.SHORTCUT.FUNCTION.1", "ACCESS.SHORTCUT.MACRO", "ACCESS.SHORTCUT.MACRO.1",
        "ACCESS.SHORTCUT.MACRO", "ACCESS.SHORTCUT.MODULE", "ACCESS.SHORTCUT.MODULE.1", "ACCESS.SHORTCUT.MODULE",
        "ACCESS.SHORTCUT.QUERY", "ACCESS.SHORTCUT.QUERY.1", "ACCESS.SHORTCUT.QUERY", "ACCESS.SHORTCUT.REPORT",
        "ACCESS.SHORTCUT.REPORT.1", "ACCESS.SHORTCUT.REPORT", "ACCESS.SHORTCUT.STOREDPROCEDURE",
        "ACCESS.SHORTCUT.STOREDPROCEDURE.1", "ACCESS.SHORTCUT.TABLE", "ACCESS.SHORTCUT.TABLE.1",
        "ACCESS.SHORTCUT.TABLE", "ACCESS.SHORTCUT.VIEW", "ACCESS.SHORTCUT.VIEW.1", "ACCESS.WIZARDDATAFILE",
        "ACCESS.WIZARDUSERDATAFILE", "ACCESS.WORKGROUP", "ACCESSHTMLFILE", "ACCESSTHMLTEMPLATE",
        "CLSID\\{252BFDA2-4B21-4872-ABA3-043945949BF8}", "CLSID\\{2F7FC18E-292B-11D2-A795-DFAA798E9148}",
        "CLSID\\{367E582C-F71C-4BF9-AA1B-9F62B793E9C5}", "CLSID\\{3B83A43E-3F73-4A35-BC00-E5726F517DBF}",
        "CLSID\\{3BE786A0-0366-4F5C-9434-25CF162E475E}", "CLSID\\{3BE786A0-0366-4F5C-9434-25CF162E475F}",
        "CLSID\\{42042206-2D85-11D3-8CFF-005004838597}", "CLSID\\{53230322-172B-11D0-AD40-00A0C90DC8D9}",
        "CLSID\\{53230327-172B-11D0-AD40-00A0C90DC8D9}", "CLSID\\{65BCBEE4-7728-41A0-97BE-14E1CAE36AAE}",
        "CLSID\\{6F3DD387-5AF2-492B-BDE2-30FF2F451241}", "CLSID\\{73A4C9C1-D68D-11D0-98BF-00A0C90DC8D9}",
        "CLSID\\{805B7F91-C9CF-4EDF-ACA6-775664FDFB3E}", "CLSID\\{8D4F994C-EBBE-4F8D-BA4B-AE20CD36E72D}",
        "CLSID\\{97A2762C-403C-4953-A121-7A75ABCE4373}", "CLSID\\{A1EB89D6-0A9C-4575-A0AE-654A990A454C}",
        "CLSID\\{CD7791B9-43FD-42C5-AE42-8DD2811F0419}", "CLSID\\{D0B22D03-D05D-4C6D-8AB7-9392E84A87B9}",
        "CLSID\\{D5EC4D34-77DA-4F7A-B8C4-8A910C1C1CFE}", "HTMLFILE",
        "INTERFACE\\{0002E16E-0000-0000-C000-000000000046}", "INTERFACE\\{0002E172-0000-0000-C000-000000000046}",
        "INTERFACE\\{0002E176-0000-0000-C000-000000000046}", "INTERFACE\\{0002E17A-0000-0000-C000-000000000046}",
        "INTERFACE\\{0002E17E-0000-0000-C000-000000000046}", "INTERFACE\\{26B96540-8F8E-101B-AF4E-00AA003F0F07}",
        "INTERFACE\\{31B09710-EADC-11CD-B9F7-00AA004753B5}", "INTERFACE\\{331FDCFC-CF31-11CD-8701-00AA003F0F07}",
        "INTERFACE\\{331FDCFE-CF31-11CD-8701-00AA003F0F07}", "INTERFACE\\{331FDD00-CF31-11CD-8701-00AA003F0F07}",
        "INTERFACE\\{331FDD02-CF31-11CD-8701-00AA003F0F07}", "INTERFACE\\{331FDD27-CF31-11CD-8701-00AA003F0F07}",
        "INTERFACE\\{3B06E946-E47C-11CD-8701-00AA003F0F07}", "INTERFACE\\{3B06E948-E47C-11CD-8701-00AA003F0F07}",
        "INTERFACE\\{3B06E94A-E47C-11CD-8701-00AA003F0F07}", "INTERFACE\\{3B06E94C-E47C-11CD-8701-00AA003F0F07}",
        "INTERFACE\\{3B06E94E-E47C-11CD-8701-00AA003F0F07}", "INTERFACE\\{3B06E950-E47C-11CD-8701-00AA003F0F07}",
        "INTERFACE\\{3B06E952-E47C-11CD-8701-00AA003F0F07}", "INTERFACE\\{3B06E954-E47C-11CD-8701-00AA003F0F07}",
        "INTERFACE\\{3B06E956-E47C-11CD-8701-00AA003F0F07}", "INTERFACE\\{3B06E958-E47C-11CD-8701-00AA003F0F07}",
        "INTERFACE\\{3B06E95A-E47C-11CD-8701-00AA003F0F07}", "INTERFACE\\{3B06E95C-E47C-11CD-8701-00AA003F0F07}",
        "INTERFACE\\{3B06E95E-E47C-11CD-8701-00AA003F0F07}", "INTERFACE\\{3B06E960-E47C-11CD-8701-00AA003F0F07}",
        "INTERFACE\\{3B06E962-E47C-11CD-8701-00AA003F0F07}", "INTERFACE\\{3B06E964-E47C-11CD-8701-00AA003F0F07}",
        "INTERFACE\\{3B06E966-E47C-11CD-8701-00AA003F0F07}", "INTERFACE\\{3B06E968-E47C-11CD-8701-00AA003F0F07}",
        "INTERFACE\\{3B06E971-E47C-11CD-8701-00AA003F0F07}", "INTERFACE\\{3B06E974-E47C-11CD-8701-00AA003F0F07}",
        "INTERFACE\\{3B06E977-E47C-11CD-8701-00AA003F0F07}", "INTERFACE\\{3B06E978-E47C-11CD-8701-00AA003F0F07}",
        "INTERFACE\\{3B0B0EE7-5552-4603-80C0-419AD6651DC1}", "INTERFACE\\{3E8B6B00-91FF-101B-AF4E-00AA003F0F07}",
        "INTERFACE\\{50D56611-60AC-11CF-82C9-00AA004B9FE6}", "INTERFACE\\{5970C574-EB8C-11CD-8701-00AA003F0F07}",
        "INTERFACE\\{618736E0-3C3D-11CF-810C-00AA00389B71}", "INTERFACE\\{68CCE6C0-6129-101B-AF4E-00AA003F0F07}",
        "INTERFACE\\{8B06E320-B23C-11CF-89A8-00A0C9054129}", "INTERFACE\\{9CD4A760-A6A9-11CE-A686-00AA003F0F07}",
        "INTERFACE\\{9DD0AF42-6E28-11CF-9008-00AA0042B7CE}", "INTERFACE\\{A4C466B8-499F-101B-BB78-00AA00383CBB}",
        "INTERFACE\\{A4C46780-499F-101B-BB78-00AA00383CBB}", "INTERFACE\\{B1BB0E80-6128-101B-AF4E-00AA003F0F07}",
        "INTERFACE\\{B1C1EAC1-486F-11CE-A65D-00AA003F0F07}", "INTERFACE\\{C547E760-9658-101B-81EE-00AA004750E2}",
        "INTERFACE\\{CDDE3804-2064-11CF-867F-00AA005FF34A}", "INTERFACE\\{D1523700-6128-101B-AF4E-00AA003F0F07}",
        "INTERFACE\\{DC6B66C0-6128-101B-AF4E-00AA003F0F07}", "INTERFACE\\{E5135D80-8F8D-101B-AF4E-00AA003F0F07}",
        "INTERFACE\\{EB106212-9C89-11CF-A2B3-00A0C90542FF}", "INTERFACE\\{EB106213-9C89-11CF-A2B3-00A0C90542FF}",
        "INTERFACE\\{F163F201-ADA2-11CF-89A9-00A0C9054129}", "MHTMLFILE", "MIME\\DATABASE", "ODCCUBE.1",
        "ODCDATABASE.1", "PIPFILE", "PIPFILE", "TYPELIB\\{4AFFC9A0-5F99-101B-AF4E-00AA003F0F07}",
        "TYPELIB\\{5B87B6F0-17C8-11D0-AD41-00A0C90DC8D9}",
    };
    const std::vector<std::string> localMachine = {
        "SOFTWARE\\MICROSOFT\\OFFICE\\COMMON",
        "SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\INSTALLER\\USERDATA\\S-1-5-18\\COMPONENTS\\"
        "87FA5D886C9174D44BCEB5FA380DE229",
    };
    // Both roots go into one expected list, so a comparison by index also checks that no
    // classes-root target follows a machine target.
    std::vector<RepairTarget> expected;
    for (const std::string& key : classesRoot) {
        expected.push_back({RegistryRoot::ClassesRoot, key});
    }
    for (const std::string& key : localMachine) {
        expected.push_back({RegistryRoot::LocalMachine, key});
    }
    const std::vector<RepairTarget> targets = RepairTargetsFromTable();
    ASSERT_EQ(targets.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(targets[i].root, expected[i].root) << i;
        EXPECT_EQ(targets[i].key, expected[i].key) << i;
    }
}

// 164 targets with twelve keys appearing twice gives 164 - 12 = 152 distinct keys. Keys are
// counted by exact text, and every target here is upper case, so case variants cannot split a
// count.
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

// Keys of the four kinds CLSID, TYPELIB, MIME and INTERFACE keep two parts joined by one
// backslash, and every other key is cut to its first part. No target contains "CURVER".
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
        // Runs of separators in a source key collapse, so a two-part target has exactly one
        // backslash.
        EXPECT_EQ(std::count(key.begin(), key.end(), '\\'), secondLevel ? 1 : 0) << key;
    }
}

// ReduceClassesRootKeys sorts with LessIgnoreCase, upper-cases each key and cuts it to its repair
// level. It then drops a target equal to the one just before it, unless the target came from a
// one-part key, which is kept as its whole original text, blanks and backslashes included.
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
    // Targets are compared as a whole vector, so both order and repeats count.
    for (const Case& c : cases) {
        EXPECT_EQ(ReduceClassesRootKeys(c.keys), c.targets) << c.keys.front();
    }
}

TEST(RepairTargets, MachineKeysAreUsedWholeAndSorted)
{
    // Machine keys are upper-cased and sorted whole, with no cut and no dropping of repeats, so
    // both spellings of "Software\\b" stay.
    EXPECT_EQ(ReduceLocalMachineKeys({"Software\\b", "SOFTWARE\\A\\c", "software\\b"}),
              (std::vector<std::string>{"SOFTWARE\\A\\C", "SOFTWARE\\B", "SOFTWARE\\B"}));
}

// Compares without regard to letter case, so keys that differ only in case are equal and neither
// is less, and a proper prefix is less. '\\' and '_' sort before 'a' only if letters compare in
// lower case, since both bytes lie above the upper-case letters and below the lower-case ones.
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
        // Seeded with "kept" to prove that earlier content survives the call.
        std::vector<std::string> parts = {"kept"};
        const int count = SplitKeyPath(c.text, "\\", parts);
        EXPECT_EQ(count, static_cast<int>(c.parts.size())) << c.text;
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), c.parts.begin(), c.parts.end());
        EXPECT_EQ(parts, expected) << c.text;
    }
}

// A classes-root key is addressed under HKEY_LOCAL_MACHINE\SOFTWARE\CLASSES rather than
// HKEY_CLASSES_ROOT, while a machine key follows HKEY_LOCAL_MACHINE directly. The ACE and clear
// actions are the same for both roots.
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
        // SplitAclCommand returns one element ahead of the twelve words of the command. So -on is
        // at 1, the object name without its quotes at 2, the ACE text at 8 and the clear list at
        // 12.
        ASSERT_EQ(arguments.size(), 13u) << command;
        const std::string rootText = target.root == RegistryRoot::ClassesRoot
                                         ? "HKEY_LOCAL_MACHINE\\SOFTWARE\\CLASSES\\"
                                         : "HKEY_LOCAL_MACHINE\\";
        // The object name is the root text plus the key exactly as the table gives it, with no
        // change of case.
        EXPECT_EQ(arguments[2], rootText + target.key);
        EXPECT_EQ(arguments[8], "n:S-1-5-32-545;p:full;s:y");
        EXPECT_EQ(arguments[12], "dacl,sacl");
    }
    // Pins the longest command over the whole table at 218 characters, so a longer key or a change
    // in the command layout shows up here.
    EXPECT_EQ(longestCommand, 218u);
}

}  // namespace
