/*
 * Sets up and inspects registry state for tests through plain Win32 calls. TestKey gives each test
 * a path of its own and deletes it both when built and when destroyed, so leftovers from an
 * earlier run are gone before use and the test's keys are gone after. Deletion goes through Unlock
 * first, which gives back access to keys a test locked with SetKeySecurity, so a locked subtree
 * can still be removed. The ASSERT_EQ checks in the void helpers end only the helper on failure,
 * not the calling test.
 */
#include "TestKeys.h"

#include <sddl.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives a locked test key back full control so it can be deleted.
void Unlock(HKEY root, const std::string& path)
{
    // Opening fails for a key that does not exist or whose access list refuses enumeration or
    // WRITE_DAC; such a key is left as it is.
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_ENUMERATE_SUB_KEYS | WRITE_DAC, &key) != ERROR_SUCCESS) {
        return;
    }
    // SetKeySecurity opens the key again by path and replaces its DACL with one granting all key
    // access to everyone, inherited by subkeys, before the subkeys are visited.
    SetKeySecurity(root, path, "D:(A;OICI;KA;;;WD)");
    // Stops at the first status other than success, normally ERROR_NO_MORE_ITEMS after the last
    // subkey, so an error also ends the walk quietly.
    for (DWORD index = 0;; ++index) {
        char name[256] = {};
        // Reset on each pass, because RegEnumKeyExA overwrites length with the length of the name
        // it returns.
        DWORD length = sizeof name;
        if (RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            break;
        }
        // Recurses by full path from root rather than through this handle, since SetKeySecurity
        // works by path.
        Unlock(root, path + "\\" + name);
    }
    RegCloseKey(key);
}

void DeleteKey(HKEY root, const std::string& path)
{
    Unlock(root, path);
    // The results of both deletions are ignored, so deleting a key that does not exist is not an
    // error; RegDeleteKeyA follows to remove the key itself if the tree call left it.
    RegDeleteTreeA(root, path.c_str());
    RegDeleteKeyA(root, path.c_str());
}

}  // namespace

TestKey::TestKey(HKEY root, const std::string& name)
    : root(root), path((root == HKEY_CLASSES_ROOT ? "VeltraneTests\\" : "Software\\VeltraneTests\\") + name)
{
    // Clears whatever an earlier, interrupted run left under this path, so the test starts with no
    // key.
    DeleteKey(root, path);
}

TestKey::~TestKey()
{
    DeleteKey(root, path);
}

void CreateKey(HKEY root, const std::string& path)
{
    HKEY key = nullptr;
    // RegCreateKeyExA also opens an existing key and creates missing intermediate keys along the
    // path.
    ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS)
        << path;
    RegCloseKey(key);
}

void CreateSubKey(HKEY root, const std::string& parent, const std::string& name)
{
    HKEY parentKey = nullptr;
    // The parent must already exist; only the child is created through its handle.
    ASSERT_EQ(RegOpenKeyExA(root, parent.c_str(), 0, KEY_ALL_ACCESS, &parentKey), ERROR_SUCCESS) << parent;
    HKEY key = nullptr;
    const LONG status = RegCreateKeyExA(parentKey, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    // The parent handle is closed before the check, so a failed create does not leave it open.
    RegCloseKey(parentKey);
    ASSERT_EQ(status, ERROR_SUCCESS) << name;
    RegCloseKey(key);
}

bool KeyExists(HKEY root, const std::string& path)
{
    HKEY key = nullptr;
    // Any failure to open, including refused access, reads as "does not exist".
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

void SetRawValue(HKEY root, const std::string& path, const std::string& name, DWORD type, const std::string& bytes)
{
    HKEY key = nullptr;
    // Creates the key if it is missing, so a value can be set on a fresh path.
    ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    // The length is bytes.size(), so no terminator is added: "abc" as REG_SZ is stored as 3 bytes.
    const LONG status = RegSetValueExA(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                       static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
    ASSERT_EQ(status, ERROR_SUCCESS) << path << " / " << name;
}

void SetRawValueW(HKEY root, const std::string& path, const std::wstring& name, DWORD type, const std::wstring& text,
                  DWORD byteCount)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    // byteCount is independent of text's length: for L"ab", 4 stores no NUL and 6 includes it; up
    // to (text.size() + 1) * 2 stays inside the string's buffer.
    const LONG status =
        RegSetValueExW(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(text.data()), byteCount);
    RegCloseKey(key);
    ASSERT_EQ(status, ERROR_SUCCESS) << path;
}

RawValue GetRawValue(HKEY root, const std::string& path, const std::string& name)
{
    RawValue value;
    HKEY key = nullptr;
    value.status = RegOpenKeyExA(root, path.c_str(), 0, KEY_QUERY_VALUE, &key);
    if (value.status != ERROR_SUCCESS) {
        return value;
    }
    DWORD size = 0;
    // First call with a null buffer learns the value's type and size.
    value.status = RegQueryValueExA(key, name.c_str(), nullptr, &value.type, nullptr, &size);
    if (value.status == ERROR_SUCCESS) {
        // One byte more than reported; stored then receives the count actually written, and bytes
        // keeps exactly that many.
        std::vector<BYTE> data(size + 1);
        DWORD stored = size + 1;
        value.status = RegQueryValueExA(key, name.c_str(), nullptr, &value.type, data.data(), &stored);
        value.bytes.assign(reinterpret_cast<const char*>(data.data()), stored);
    }
    RegCloseKey(key);
    return value;
}

LONG SetKeySecurity(HKEY root, const std::string& path, const char* sddl)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &descriptor, nullptr)) {
        // The conversion reports failure through GetLastError, returned here as the status.
        return static_cast<LONG>(GetLastError());
    }
    HKEY key = nullptr;
    LONG status = RegOpenKeyExA(root, path.c_str(), 0, WRITE_DAC, &key);
    if (status == ERROR_SUCCESS) {
        // Only the DACL is replaced; owner and group are left unchanged.
        status = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor);
        RegCloseKey(key);
    }
    // The descriptor comes from LocalAlloc inside the conversion and is freed on both paths.
    LocalFree(descriptor);
    return status;
}
