#include "RegKey.h"

#include <utility>

RegKey::~RegKey()
{
    Close();
}

RegKey::RegKey(RegKey&& other) noexcept : key(std::exchange(other.key, nullptr)) {}

RegKey& RegKey::operator=(RegKey&& other) noexcept
{
    if (this != &other) {
        Close();
        key = std::exchange(other.key, nullptr);
    }
    return *this;
}

LONG RegKey::Open(HKEY root, const char* path, REGSAM access)
{
    Close();
    HKEY opened = nullptr;
    const LONG status = RegOpenKeyExA(root, path, 0, access, &opened);
    if (status == ERROR_SUCCESS) {
        key = opened;
    }
    return status;
}

LONG RegKey::Create(HKEY root, const char* path, REGSAM access)
{
    Close();
    HKEY created = nullptr;
    const LONG status =
        RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &created, nullptr);
    if (status == ERROR_SUCCESS) {
        key = created;
    }
    return status;
}

LONG RegKey::QueryValue(const char* valueName, DWORD& type, std::vector<BYTE>& data) const
{
    DWORD size = 0;
    LONG status = RegQueryValueExA(key, valueName, nullptr, &type, nullptr, &size);
    // A value that keeps growing while we read it is given up after a few rounds.
    for (int attempt = 0; status == ERROR_SUCCESS && attempt < 8; ++attempt) {
        // One spare byte, so the buffer is never empty and a size query of exactly the data's
        // length is never mistaken for a short read.
        data.assign(static_cast<std::size_t>(size) + 1, 0);
        DWORD stored = size + 1;
        if (stored == 0) {
            return ERROR_MORE_DATA;
        }
        status = RegQueryValueExA(key, valueName, nullptr, &type, data.data(), &stored);
        if (status == ERROR_SUCCESS) {
            data.resize(stored);
            return ERROR_SUCCESS;
        }
        if (status != ERROR_MORE_DATA) {
            return status;
        }
        size = stored;
        status = ERROR_SUCCESS;
    }
    return status == ERROR_SUCCESS ? ERROR_MORE_DATA : status;
}

void RegKey::Close()
{
    if (key != nullptr) {
        RegCloseKey(key);
        key = nullptr;
    }
}
