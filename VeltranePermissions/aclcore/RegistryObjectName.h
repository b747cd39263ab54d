#pragma once

#include <optional>
#include <string>

#include "shared/RegistryRoot.h"

// A registry object name taken apart: the root word and the path below it.
struct RegistryObjectName {
    // The name in its normal form: the root word ("machine", "users", "classes_root",
    // "current_user" for any of their accepted spellings, otherwise the word as written), "\" and
    // the path; just the root word when there is no path. No trailing "\".
    std::string normalName;
    std::string rootWord;
    std::string subkeyPath;
    // The predefined root; none when the first word is not a root word.
    std::optional<RegistryRoot> root;
};

// Takes a name such as "HKEY_LOCAL_MACHINE\SOFTWARE\CLASSES\.ACCDB" apart; its normal form is
// "machine\SOFTWARE\CLASSES\.ACCDB". Root words compare without regard to case.
RegistryObjectName ParseRegistryObjectName(const std::string& name);

// The same name with its root word in capitals ("MACHINE\SOFTWARE\..."): the form that every
// platform's named-security calls accept.
std::string NamedSecurityObjectName(const RegistryObjectName& name);
