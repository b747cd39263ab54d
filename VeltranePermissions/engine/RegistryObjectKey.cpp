/*
 * Turns an engine object name into an open registry key. It normalizes the name in place and maps
 * its root word to a predefined handle, then opens the key for reading plus any extra right. Last,
 * it reopens the key through that handle with backup intent, keeping the plain handle when that
 * reopen fails.
 */
#include "engine/RegistryObjectKey.h"

#include "aclcore/AclConstants.h"
#include "aclcore/RegistryObjectName.h"
#include "win32/RegistryRootHandle.h"

int OpenRegistryObjectKey(std::string& name, RegKey& key, REGSAM extraAccess, std::uint32_t& osError,
                          bool& notFound)
{
    key.Close();
    const RegistryObjectName parsed = ParseRegistryObjectName(name);
    name = parsed.normalName;
    // The name is already in normal form here, so the caller gets it even when NotARootWord is
    // returned.
    if (!parsed.root) {
        return AclResult::NotARootWord;
    }
    const HKEY root = RegistryRootHandle(*parsed.root);
    RegKey first;
    REGSAM access = KEY_READ | extraAccess;
    LONG status = first.Open(root, parsed.subkeyPath.c_str(), access);
    // A missing key is not retried, because fewer rights cannot make it exist.
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND && access != KEY_READ) {
        // Whether the key can be read at all is what counts, not the extra right.
        access = KEY_READ;
        status = first.Open(root, parsed.subkeyPath.c_str(), access);
    }
    osError = static_cast<std::uint32_t>(status);
    if (status != ERROR_SUCCESS) {
        if (status == ERROR_FILE_NOT_FOUND) {
            notFound = true;
            return AclResult::Success;
        }
        return AclResult::KeyOpenFailed;
    }
    if (key.OpenSameWithBackupIntent(first.Get(), access) != ERROR_SUCCESS) {
        // The reopen failed, so the caller still gets the plain read handle.
        key = std::move(first);
    }
    return AclResult::Success;
}
