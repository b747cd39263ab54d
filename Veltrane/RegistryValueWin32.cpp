// The registry side of RegistryValue; its text handling is portable (core/RegistryValue.cpp).
#include "RegistryValue.h"

#include "RegistryPrimitives.h"
#include "RegistryValueRoot.h"

// Maps each RegistryRoot enumerator to its predefined HKEY; a value outside the four cases yields
// nullptr.
HKEY RegistryRootHandle(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::ClassesRoot:
        return HKEY_CLASSES_ROOT;
    case RegistryRoot::CurrentUser:
        return HKEY_CURRENT_USER;
    case RegistryRoot::LocalMachine:
        return HKEY_LOCAL_MACHINE;
    case RegistryRoot::Users:
        return HKEY_USERS;
    }
    return nullptr;
}

void RegistryValue::WriteToRegistry() const
{
    // Only captured values are written back; a value marked as absent leaves the registry as it
    // is.
    if (!hasValue) {
        return;
    }
    const HKEY rootKey = RegistryRootHandle(root);
    // Types other than string and DWORD are not written.
    if (type == TypeString) {
        WriteRegString(rootKey, key.c_str(), valueName.c_str(), text.c_str(), 1);
    } else if (type == TypeDword) {
        WriteRegDword(rootKey, key.c_str(), valueName.c_str(), number);
    }
}
