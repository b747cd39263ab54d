#pragma once

#include <optional>
#include <string>

#include "core/ILog.h"
#include "registry/RegistryAccess.h"

// The full installations of Access 2002 to 2016, as their ProgIDs' shell open commands name
// them. One object per launch: Discover reads all six editions once, FindFullInstall then gives
// the one edition the launch needs.
class AccessLocations {
public:
    explicit AccessLocations(ILog& log);
    AccessLocations(const AccessLocations&) = delete;
    AccessLocations& operator=(const AccessLocations&) = delete;

    // Logs "Discovering Access locations." and looks up every edition, 2002 first; an edition
    // that is not registered does not stop the others.
    void Discover();
    void Discover2002();
    void Discover2003();
    void Discover2007();
    void Discover2010();
    void Discover2013();
    void Discover2016();

    // Reads the default value of HKEY_CLASSES_ROOT\key; when there is one, slot gets the
    // executable at its head. Logs displayName + " not found." or displayName + " Full found: "
    // + the path.
    void ReadCommandPath(const std::string& key, const std::string& displayName, std::optional<std::string>& slot);

    // True when the edition (a year) was found and its path names an existing file that is not a
    // folder; path then gets it. On false, path is left as it was.
    bool FindFullInstall(int version, std::string& path) const;

private:
    const std::optional<std::string>* SlotOf(int version) const;

    ILog* log;
    RegistryAccess registry;
    std::optional<std::string> path2002;
    std::optional<std::string> path2003;
    std::optional<std::string> path2007;
    std::optional<std::string> path2010;
    std::optional<std::string> path2013;
    std::optional<std::string> path2016;
};
