#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

// Registry data that one test plants where the code under test looks for it (HKLM, HKCR) and
// that is gone again when the test ends: every key the test's writes brought into being is
// deleted with its tree. Values written into keys that were there before stay, so this runs only
// in a throwaway prefix. `view` is the registry view it plants in (see RawRegistry.h).
class PlantedKeys {
public:
    explicit PlantedKeys(REGSAM view = 0);
    ~PlantedKeys();
    PlantedKeys(const PlantedKeys&) = delete;
    PlantedKeys& operator=(const PlantedKeys&) = delete;

    void SetValue(HKEY root, const std::string& key, const std::string& name, DWORD type, const void* data, DWORD size);
    void SetString(HKEY root, const std::string& key, const std::string& name, const std::string& value,
                   DWORD type = REG_SZ);
    void SetDword(HKEY root, const std::string& key, const std::string& name, DWORD value);
    // Makes the key (and its parents) without a value.
    void CreateKey(HKEY root, const std::string& key);

private:
    REGSAM view;
    std::vector<std::pair<HKEY, std::string>> created;
};

// Keys that belong to Windows or to other programs and that a test takes over whole: deleted
// with their trees when the test starts and again when it ends. Runs only in a throwaway prefix.
class TakenOverKeys {
public:
    TakenOverKeys(HKEY root, std::vector<std::string> keys);
    ~TakenOverKeys();
    TakenOverKeys(const TakenOverKeys&) = delete;
    TakenOverKeys& operator=(const TakenOverKeys&) = delete;

    // Deletes them now, as at the start.
    void Clear() const;

private:
    HKEY root;
    std::vector<std::string> keys;
};
