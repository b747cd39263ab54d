#include "win32/RegistryPrimitives.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "win32/RegKey.h"
#include "win32/SystemLibrary.h"
#include "shared/RegistryData.h"

namespace {

constexpr REGSAM readAccess = KEY_READ;
constexpr REGSAM writeAccess = KEY_READ | KEY_WRITE;

using RegDeleteKeyExAFunction = LONG(WINAPI*)(HKEY, LPCSTR, REGSAM, DWORD);

// RegDeleteKeyExA is missing before Vista x64 and XP x64, so it is found at run time; the
// answer, found or not, is kept for the life of the process.
RegDeleteKeyExAFunction RegDeleteKeyExAIfPresent()
{
    static const RegDeleteKeyExAFunction function = []() -> RegDeleteKeyExAFunction {
        // advapi32 is loaded with the program; this only asks it.
        return ProcAddress<RegDeleteKeyExAFunction>(GetModuleHandleA("Advapi32.dll"), "RegDeleteKeyExA");
    }();
    return function;
}

LONG DeleteKeyFromParent(HKEY parent, const char* name)
{
    if (const RegDeleteKeyExAFunction deleteKeyEx = RegDeleteKeyExAIfPresent()) {
        return deleteKeyEx(parent, name, 0, 0);
    }
    return RegDeleteKeyA(parent, name);
}

LONG DeleteTree(HKEY parent, const char* name)
{
    RegKey key;
    LONG status = key.Open(parent, name, writeAccess);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    // Index 0 again after each delete: the keys after it have moved up. Each round either
    // deletes a subkey or ends the walk with its status, so a subkey that cannot be opened or
    // deleted stops the walk instead of coming back at index 0 for ever.
    for (;;) {
        // Key names hold at most 255 characters; a longer one is not ours to guess at.
        std::string subKey;
        if (key.SubKeyNameAt(0, subKey, 256) != ERROR_SUCCESS) {
            break;
        }
        status = DeleteTree(key.Get(), subKey.c_str());
        if (status != ERROR_SUCCESS) {
            return status;
        }
    }
    key.Close();
    return DeleteKeyFromParent(parent, name);
}

// Opens the key for reading and fetches one value's type and bytes, however long.
LONG ReadRawValue(HKEY root, const char* key, const char* valueName, DWORD& type, std::vector<BYTE>& data)
{
    RegKey opened;
    const LONG status = opened.Open(root, key, readAccess);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    return opened.QueryValue(valueName, type, data);
}

}  // namespace

LONG ReadRegString(HKEY root, const char* key, const char* valueName, std::string& text)
{
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    const LONG status = ReadRawValue(root, key, valueName, type, data);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    return StringFromRegistryData(type, reinterpret_cast<const char*>(data.data()), data.size(), text);
}

LONG WriteRegString(HKEY root, const char* key, const char* valueName, const char* value, int create)
{
    RegKey opened;
    LONG status = create == 1 ? opened.Create(root, key, writeAccess) : opened.Open(root, key, writeAccess);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    if (value == nullptr) {
        return ERROR_INVALID_DATA;
    }
    const std::size_t size = std::strlen(value) + 1;
    if (size > MAXDWORD) {
        return ERROR_INVALID_DATA;
    }
    return RegSetValueExA(opened.Get(), valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                          static_cast<DWORD>(size));
}

LONG ReadRegDword(HKEY root, const char* key, const char* valueName, DWORD& number)
{
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    LONG status = ReadRawValue(root, key, valueName, type, data);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    std::uint32_t read = 0;
    status = DwordFromRegistryData(type, data.data(), data.size(), read);
    if (status == ERROR_SUCCESS) {
        number = read;
    }
    return status;
}

LONG WriteRegDword(HKEY root, const char* key, const char* valueName, DWORD number)
{
    RegKey opened;
    const LONG status = opened.Create(root, key, writeAccess);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    return RegSetValueExA(opened.Get(), valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                          sizeof number);
}

LONG ReadFirstRegValue(HKEY root, const char* key, std::string& name, BYTE* data, DWORD& size, DWORD& type)
{
    RegKey opened;
    LONG status = opened.Open(root, key, readAccess);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    std::vector<char> nameBuffer(1024, '\0');
    DWORD nameLength = static_cast<DWORD>(nameBuffer.size());
    status = RegEnumValueA(opened.Get(), 0, nameBuffer.data(), &nameLength, nullptr, &type, data, &size);
    if (status == ERROR_SUCCESS) {
        name.assign(nameBuffer.data());
    }
    return status;
}

LONG EnsureUserKey(const char* key)
{
    RegKey opened;
    if (opened.Open(HKEY_CURRENT_USER, key, readAccess) == ERROR_SUCCESS) {
        return ERROR_SUCCESS;
    }
    return opened.Create(HKEY_CURRENT_USER, key, writeAccess);
}

LONG DeleteRegTree(HKEY root, const char* key)
{
    // An empty name opens the root itself, and so does "\" under HKEY_CLASSES_ROOT, where
    // Windows drops one leading backslash: deleting that tree would empty the whole root.
    if (key == nullptr || key[std::strspn(key, "\\")] == '\0') {
        return ERROR_INVALID_PARAMETER;
    }
    return DeleteTree(root, key);
}
