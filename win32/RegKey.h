#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "win32/UniqueHandle.h"

// One open registry key, closed when it goes; move-only, so a key is closed once.
class RegKey {
public:
    // RegOpenKeyExA of root\path with the caller's options (REG_OPTION_BACKUP_RESTORE, say) and
    // access; any key held before is closed first. Returns the Win32 status.
    LONG Open(HKEY root, const char* path, REGSAM access, DWORD options = 0);
    // RegCreateKeyExA of root\path: no class, default security; creates every missing key along
    // the path. `disposition` (when given) tells whether the key was created or opened. Returns
    // the Win32 status.
    LONG Create(HKEY root, const char* path, REGSAM access, DWORD options = REG_OPTION_NON_VOLATILE,
                DWORD* disposition = nullptr);

    // Opens the key that `open` (another handle) stands for once more, with backup intent, as
    // OpenSameKeyWithBackupIntent below; any key held before is closed first.
    LONG OpenSameWithBackupIntent(HKEY open, REGSAM access);

    // Reads a value with a buffer sized from the value itself, asking again when it grew between
    // the size query and the read. data holds exactly the bytes stored.
    LONG QueryValue(const char* valueName, DWORD& type, std::vector<BYTE>& data) const;

    // The name of the subkey at `index`, in a buffer of `capacity` characters with the NUL;
    // ERROR_MORE_DATA when the name does not fit, ERROR_NO_MORE_ITEMS past the last one.
    LONG SubKeyNameAt(DWORD index, std::string& name, std::size_t capacity = 256) const;
    // Every subkey's name in enumeration order; stops at the first failure and returns it.
    LONG SubKeyNames(std::vector<std::string>& names, std::size_t capacity = 1024) const;

    HKEY Get() const { return key.Get(); }
    bool IsOpen() const { return static_cast<bool>(key); }
    void Close() { key.Close(); }

private:
    RegistryKeyHandle key;
};

// Opens the key that `openKey` stands for once more, with backup intent (so that the backup and
// restore privileges can override its permissions): through the open handle and an empty path,
// which names that very key, so the call can never create a key, not even when the key has been
// deleted since it was opened. `result` holds the new key, or nothing when the call failed.
// Returns the Win32 status. (What the call reports as its disposition means nothing here: Wine
// reports a new key for the empty path.)
LONG OpenSameKeyWithBackupIntent(HKEY openKey, REGSAM access, RegistryKeyHandle& result);
