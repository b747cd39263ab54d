/*
 * Maps each RegistryRoot enumerator to its predefined HKEY.
 */
#include "win32/RegistryRootHandle.h"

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
    // A value outside the four enumerators gives nullptr.
    return nullptr;
}
