/*
 * Checks that ParseRegistryObjectName maps every spelling of a root to one lower-case normal name
 * and splits out the root and the subkey: the HKEY_ name, its short form or the bare word, in any
 * letter case. NamedSecurityObjectName must give the same path with the root in upper case.
 * Trailing backslashes are dropped, while doubled ones inside the path stay.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "aclcore/RegistryObjectName.h"

namespace {

TEST(RegistryObjectName, NormalForms)
{
    struct Case {
        std::string name;
        std::string normal;
        // nullopt when the first part is no known root. The subkey is then whatever follows the
        // first separator: "SOFTWARE\\X" gives "X", while the normal and named forms keep the
        // whole name.
        std::optional<RegistryRoot> root;
        std::string subkey;
        std::string named;  // the form for the named-security calls
    };
    const std::vector<Case> cases = {
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\CLASSES\\.ACCDB", "machine\\SOFTWARE\\CLASSES\\.ACCDB",
         RegistryRoot::LocalMachine, "SOFTWARE\\CLASSES\\.ACCDB", "MACHINE\\SOFTWARE\\CLASSES\\.ACCDB"},
        {"hklm\\SOFTWARE\\X", "machine\\SOFTWARE\\X", RegistryRoot::LocalMachine, "SOFTWARE\\X",
         "MACHINE\\SOFTWARE\\X"},
        {"machine\\SOFTWARE\\X", "machine\\SOFTWARE\\X", RegistryRoot::LocalMachine, "SOFTWARE\\X",
         "MACHINE\\SOFTWARE\\X"},
        {"MaChInE\\SOFTWARE\\X\\\\", "machine\\SOFTWARE\\X", RegistryRoot::LocalMachine, "SOFTWARE\\X",
         "MACHINE\\SOFTWARE\\X"},
        {"HKU\\.DEFAULT", "users\\.DEFAULT", RegistryRoot::Users, ".DEFAULT", "USERS\\.DEFAULT"},
        {"hkey_users", "users", RegistryRoot::Users, "", "USERS"},
        {"Classes_Root\\.mdb", "classes_root\\.mdb", RegistryRoot::ClassesRoot, ".mdb", "CLASSES_ROOT\\.mdb"},
        {"hkcr\\", "classes_root", RegistryRoot::ClassesRoot, "", "CLASSES_ROOT"},
        {"HKEY_CURRENT_USER\\Software", "current_user\\Software", RegistryRoot::CurrentUser, "Software",
         "CURRENT_USER\\Software"},
        {"hkcu\\a\\\\b", "current_user\\a\\\\b", RegistryRoot::CurrentUser, "a\\\\b", "CURRENT_USER\\a\\\\b"},
        {"SOFTWARE\\X", "SOFTWARE\\X", std::nullopt, "X", "SOFTWARE\\X"},
        {"HKLM2\\X", "HKLM2\\X", std::nullopt, "X", "HKLM2\\X"},
        {"", "", std::nullopt, "", ""},
        {"\\\\\\", "", std::nullopt, "", ""},
        {"\\x", "\\x", std::nullopt, "x", "\\x"},
    };
    for (const Case& c : cases) {
        const RegistryObjectName parsed = ParseRegistryObjectName(c.name);
        EXPECT_EQ(parsed.normalName, c.normal) << c.name;
        EXPECT_EQ(parsed.root, c.root) << c.name;
        EXPECT_EQ(parsed.subkeyPath, c.subkey) << c.name;
        // A name with no known root passes through unchanged, and a name made only of backslashes
        // gives empty strings in every field.
        EXPECT_EQ(NamedSecurityObjectName(parsed), c.named) << c.name;
        // The normal form is its own normal form.
        EXPECT_EQ(ParseRegistryObjectName(parsed.normalName).normalName, parsed.normalName) << c.name;
    }
}

}  // namespace
