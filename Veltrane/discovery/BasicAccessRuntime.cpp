/*
 * Finds the 2002 and 2003 runtimes in Windows Installer's component records under
 * HKEY_LOCAL_MACHINE, using the packed component and product codes each subclass supplies. GetPath
 * asks FindComponentPath, which tries the machine-wide Components key first and then each user's
 * copy under UserData. ReadComponentValue reads the product's value in a component key and falls
 * back to the key's first string value.
 */
#include "discovery/BasicAccessRuntime.h"

#include "core/FilePath.h"
#include "core/StringUtilities.h"

namespace {

const char* const InstallerKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer";

}  // namespace

BasicAccessRuntime::BasicAccessRuntime(ILog& log) : registry(log)
{
}

// For example, a recorded "C?\Office\MSACCESS.EXE" comes back as "C:\Office\MSACCESS.EXE"; an
// empty result stays empty.
std::string BasicAccessRuntime::GetPath(int /*languageId*/)
{
    // The Installer of that time may record a drive as "C?\" in place of "C:\".
    return ReplaceAll(FindComponentPath(GetPackedComponentCode(), GetPackedProductCode()), "?\\", ":\\");
}

std::string BasicAccessRuntime::FindComponentPath(const std::string& packedComponent,
                                                  const std::string& packedProduct) const
{
    const FilePath installer(InstallerKey);
    const FilePath userData = installer.Combine("UserData");
    // Listed before anything is read: a machine without the Installer's per-user data fails here.
    const auto users = registry.GetSubKeys(HKEY_LOCAL_MACHINE, userData.ToString());

    // The machine-wide key is tried first. Only when it yields nothing are the per-user keys
    // walked, in enumeration order, and the first non-empty path wins.
    std::string path = ReadComponentValue(installer.Combine("Components\\").Combine(packedComponent).ToString(),
                                          packedProduct);
    if (!path.empty()) {
        return path;
    }
    for (const std::string& user : *users) {
        path = ReadComponentValue(userData.Combine(user).Combine("Components\\").Combine(packedComponent).ToString(),
                                  packedProduct);
        if (!path.empty()) {
            return path;
        }
    }
    return {};
}

std::string BasicAccessRuntime::ReadComponentValue(const std::string& key, const std::string& valueName) const
{
    LONG status = 0;
    const std::string text = registry.GetString(HKEY_LOCAL_MACHINE, key, valueName, &status);
    if (status == ERROR_SUCCESS && !text.empty()) {
        return text;
    }
    std::string firstName;
    std::string firstValue;
    // When the product's own value is missing or empty, the key's first value stands in, provided
    // it is a string.
    if (registry.GetFirstStringValue(HKEY_LOCAL_MACHINE, key, firstName, firstValue)) {
        return firstValue;
    }
    return {};
}
