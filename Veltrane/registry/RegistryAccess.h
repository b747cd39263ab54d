#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "core/FilePath.h"
#include "core/ILog.h"

// The text a trace line uses for a predefined root key; "Other" for any root but HKEY_CLASSES_ROOT,
// HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE and HKEY_USERS.
const char* RootKeyName(HKEY root);

using SubKeyList = std::vector<std::string>;

// The launcher's logged registry operations. Each writes a trace line to the run's log (built
// only when the log is enabled) before it touches the registry; outcome lines are always written.
// The log is borrowed: its owner outlives every accessor. Copyable, holds nothing else.
class RegistryAccess {
public:
    explicit RegistryAccess(ILog& log) : log(&log) {}

    // The string value's text, "" unless the read succeeded; status (when given) gets the
    // ReadRegString status.
    std::string GetString(HKEY root, const std::string& key, const std::string& valueName,
                          LONG* status = nullptr) const;
    // WriteRegString with create 1 for true, 0 for false.
    LONG SetString(HKEY root, const std::string& key, const std::string& valueName, const std::string& value,
                   bool create) const;
    // A DWORD under HKEY_CURRENT_USER; 0 when the read fails (go by the status).
    DWORD GetDword(const std::string& key, const std::string& valueName, LONG* status = nullptr) const;
    // WriteRegDword: always creates the key.
    LONG SetDword(HKEY root, const std::string& key, const std::string& valueName, DWORD number) const;
    // The names of root\key's subkeys in enumeration order, seen in the 64-bit registry view.
    // Throws std::runtime_error when the key cannot be opened or enumerated.
    std::shared_ptr<SubKeyList> GetSubKeys(HKEY root, const std::string& key) const;
    // The key's first value when it is a REG_SZ of at most 1024 bytes: true with name and value
    // set; otherwise false with both unchanged.
    bool GetFirstStringValue(HKEY root, const std::string& key, std::string& name, std::string& value) const;
    // Deletes HKEY_CLASSES_ROOT\key with everything below it, as far as it can; reports nothing.
    void DeleteKeyTree(const std::string& key) const;
    // Loads the type library at path and registers it under that path. COM need not be
    // initialised.
    bool RegisterTypeLibrary(const FilePath& path) const;

private:
    ILog* log;
};
