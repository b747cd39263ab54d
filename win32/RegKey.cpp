/*
 * RegKey keeps one RegistryKeyHandle. Open, Create and the backup-intent open close it first, then
 * hand Adopt a lambda that makes the Win32 call into the slot Adopt supplies, with StatusIsSuccess
 * as the test. QueryValue sizes its buffer from a first query and retries while the value grows.
 * SubKeyNames walks SubKeyNameAt from index 0 until the enumeration ends.
 */
#include "win32/RegKey.h"

LONG RegKey::Open(HKEY root, const char* path, REGSAM access, DWORD options)
{
    // Closed before the call, so a failed open does not leave the previous key in place.
    key.Close();
    return key.Adopt([&](HKEY* opened) { return RegOpenKeyExA(root, path, options, access, opened); },
                     StatusIsSuccess);
}

LONG RegKey::Create(HKEY root, const char* path, REGSAM access, DWORD options, DWORD* disposition)
{
    key.Close();
    return key.Adopt(
        [&](HKEY* created) {
            return RegCreateKeyExA(root, path, 0, nullptr, options, access, nullptr, created, disposition);
        },
        StatusIsSuccess);
}

LONG RegKey::OpenSameWithBackupIntent(HKEY open, REGSAM access)
{
    // Delegates to the free function, with this object's handle as the result.
    return OpenSameKeyWithBackupIntent(open, access, key);
}

LONG OpenSameKeyWithBackupIntent(HKEY openKey, REGSAM access, RegistryKeyHandle& result)
{
    result.Close();
    DWORD disposition = 0;
    return result.Adopt(
        [&](HKEY* opened) {
            // REG_OPTION_BACKUP_RESTORE on the empty subkey of the open key; the disposition is
            // local and thrown away.
            return RegCreateKeyExA(openKey, "", 0, nullptr, REG_OPTION_BACKUP_RESTORE, access, nullptr, opened,
                                   &disposition);
        },
        StatusIsSuccess);
}

LONG RegKey::QueryValue(const char* valueName, DWORD& type, std::vector<BYTE>& data) const
{
    DWORD size = 0;
    // No buffer: this call only reports the type and the size.
    LONG status = RegQueryValueExA(key.Get(), valueName, nullptr, &type, nullptr, &size);
    // A value that keeps growing while we read it is given up after a few rounds.
    for (int attempt = 0; status == ERROR_SUCCESS && attempt < 8; ++attempt) {
        // One spare byte, so the buffer is never empty and a size query of exactly the data's
        // length is never mistaken for a short read.
        data.assign(static_cast<std::size_t>(size) + 1, 0);
        DWORD stored = size + 1;
        if (stored == 0) {
            // stored is 0 only when size + 1 wrapped, that is when size was MAXDWORD.
            return ERROR_MORE_DATA;
        }
        status = RegQueryValueExA(key.Get(), valueName, nullptr, &type, data.data(), &stored);
        if (status == ERROR_SUCCESS) {
            // Keeps only the bytes written, which drops the spare byte.
            data.resize(stored);
            return ERROR_SUCCESS;
        }
        if (status != ERROR_MORE_DATA) {
            return status;
        }
        // On ERROR_MORE_DATA, stored holds the size now needed; the next round allocates that plus
        // one.
        size = stored;
        status = ERROR_SUCCESS;
    }
    // ERROR_MORE_DATA here means all 8 rounds found the value larger than the buffer.
    return status == ERROR_SUCCESS ? ERROR_MORE_DATA : status;
}

LONG RegKey::SubKeyNameAt(DWORD index, std::string& name, std::size_t capacity) const
{
    // A capacity of 0 is raised to 1, so the buffer is never empty.
    std::vector<char> buffer(capacity > 0 ? capacity : 1, '\0');
    DWORD length = static_cast<DWORD>(buffer.size());
    FILETIME lastWrite = {};
    const LONG status =
        RegEnumKeyExA(key.Get(), index, buffer.data(), &length, nullptr, nullptr, nullptr, &lastWrite);
    if (status == ERROR_SUCCESS) {
        // On success length is the name's length without its NUL.
        name.assign(buffer.data(), length);
    }
    return status;
}

LONG RegKey::SubKeyNames(std::vector<std::string>& names, std::size_t capacity) const
{
    for (DWORD index = 0;; ++index) {
        std::string name;
        const LONG status = SubKeyNameAt(index, name, capacity);
        if (status == ERROR_NO_MORE_ITEMS) {
            return ERROR_SUCCESS;
        }
        if (status != ERROR_SUCCESS) {
            return status;
        }
        // Names are appended to what the vector already holds; after a failure the names found so
        // far stay in it.
        names.push_back(std::move(name));
    }
}
