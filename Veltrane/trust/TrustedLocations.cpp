/*
 * Records a folder as a trusted location of one Access edition under HKEY_CURRENT_USER.
 * SetTrustedFolderLocation builds the edition's key, makes sure it exists, lists its subkeys and
 * searches them with FindTrustedLocation. Only when no subkey names the folder does
 * AddTrustedLocation create a new GUID-named subkey, so repeated calls for one folder add it once.
 */
#include "trust/TrustedLocations.h"

#include <stdexcept>

#include "core/FilePath.h"
#include "core/TrustedLocationsKey.h"
#include "win32/GuidText.h"
#include "win32/RegistryPrimitives.h"

bool TrustedLocations::SetTrustedFolderLocation(const std::string& folder, bool allowSubfolders, int accessVersion)
{
    const std::string key = TrustedLocationsKey(accessVersion);
    log->Write("SetTrustedFolderLocation: " + key);
    EnsureUserKey(key.c_str());
    const auto names = registry.GetSubKeys(HKEY_CURRENT_USER, key);
    if (!FindTrustedLocation(folder, key, *names)) {
        AddTrustedLocation(folder, allowSubfolders, key);
    }
    // True is returned whether the folder was found or added.
    return true;
}

bool TrustedLocations::FindTrustedLocation(const std::string& folder, const std::string& key,
                                           const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        LONG status = ERROR_SUCCESS;
        // A subkey whose Path cannot be read is skipped rather than ending the search.
        const std::string path =
            registry.GetString(HKEY_CURRENT_USER, FilePath(key, name).ToString(), "Path", &status);
        if (status == ERROR_SUCCESS && IsSameTrustedFolder(folder, path)) {
            return true;
        }
    }
    return false;
}

void TrustedLocations::AddTrustedLocation(const std::string& folder, bool allowSubfolders, const std::string& key)
{
    const std::string guid = NewGuidString();
    // Without a GUID there is no subkey name, so it throws instead of writing.
    if (guid.empty()) {
        throw std::runtime_error("Couldn't make a GUID for new trusted folder.");
    }
    const std::string location = FilePath(key, guid).ToString();
    FilePath path(folder);
    // Adds the trailing separator, so C:\Data is stored as C:\Data\.
    path.EnsureTrailingSeparator();
    registry.SetString(HKEY_CURRENT_USER, location, "Path", path.ToString(), true);
    if (allowSubfolders) {
        registry.SetDword(HKEY_CURRENT_USER, location, "AllowSubfolders", 1);
    }
}
