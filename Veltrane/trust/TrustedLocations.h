#pragma once

#include <string>
#include <vector>

#include "core/ILog.h"
#include "registry/RegistryAccess.h"

// Makes a folder a trusted location of one Access edition for the current user. Built for one
// call and dropped afterwards; it keeps nothing between calls.
class TrustedLocations {
public:
    // The log is the run's, not owned.
    explicit TrustedLocations(ILog& log) : registry(log), log(&log) {}

    // Adds the folder as a location of that edition unless one already names it. Always true
    // when it returns; throws for an edition without trusted locations, when the locations key
    // cannot be listed, or when no GUID can be made.
    bool SetTrustedFolderLocation(const std::string& folder, bool allowSubfolders, int accessVersion);
    // Whether one of the named subkeys of key has a "Path" that names the folder.
    bool FindTrustedLocation(const std::string& folder, const std::string& key, const std::vector<std::string>& names);
    // Adds one new location, named by a new braced GUID, for the folder.
    void AddTrustedLocation(const std::string& folder, bool allowSubfolders, const std::string& key);

private:
    RegistryAccess registry;
    ILog* log;
};
