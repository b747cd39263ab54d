/*
 * Splits a registry object name into its root word and subkey path, and maps the root's spellings
 * to one normal word and enum value. It then rebuilds the name in normal form, or with the root
 * word upper-cased.
 */
#include "aclcore/RegistryObjectName.h"

#include <array>
#include <string_view>

#include "aclcore/AclText.h"

namespace {

struct RootWords {
    std::array<std::string_view, 3> accepted;
    std::string_view normal;
    RegistryRoot root;
};

constexpr std::array<RootWords, 4> Roots = {{
    {{"hklm", "machine", "hkey_local_machine"}, "machine", RegistryRoot::LocalMachine},
    {{"hku", "users", "hkey_users"}, "users", RegistryRoot::Users},
    {{"hkcr", "classes_root", "hkey_classes_root"}, "classes_root", RegistryRoot::ClassesRoot},
    {{"hkcu", "current_user", "hkey_current_user"}, "current_user", RegistryRoot::CurrentUser},
}};

}  // namespace

RegistryObjectName ParseRegistryObjectName(const std::string& name)
{
    std::string trimmed = name;
    // Trailing backslashes are dropped first, so "hklm\Software\\" parses as "hklm\Software".
    while (!trimmed.empty() && trimmed.back() == '\\') {
        trimmed.pop_back();
    }
    RegistryObjectName parsed;
    const std::size_t separator = trimmed.find('\\');
    // Without a backslash the whole name is the root word; a leading backslash leaves it empty.
    parsed.rootWord = trimmed.substr(0, separator);
    if (separator != std::string::npos) {
        parsed.subkeyPath = trimmed.substr(separator + 1);
    }
    for (const RootWords& entry : Roots) {
        for (const std::string_view accepted : entry.accepted) {
            // An unmatched word stays as written and root stays empty. Example: "HKCU\x" becomes
            // "current_user\x", and NamedSecurityObjectName gives "CURRENT_USER\x".
            if (AclEqualsIgnoreCase(parsed.rootWord, accepted)) {
                parsed.rootWord = entry.normal;
                parsed.root = entry.root;
            }
        }
    }
    parsed.normalName = parsed.subkeyPath.empty() ? parsed.rootWord : parsed.rootWord + "\\" + parsed.subkeyPath;
    return parsed;
}

std::string NamedSecurityObjectName(const RegistryObjectName& name)
{
    std::string upper = AclUpperCase(name.rootWord);
    if (!name.subkeyPath.empty()) {
        upper += '\\';
        upper += name.subkeyPath;
    }
    return upper;
}
