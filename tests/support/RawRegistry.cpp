/*
 * Wraps the raw registry API for tests. Creating keys and writing values throw std::runtime_error
 * when Windows refuses, while reads report the status in RawValue and removals stay silent. Every
 * write goes through CreateOrOpen, so a missing key and its parents are made first. DeleteTestTree
 * first walks the tree with Unlock, replacing each key's DACL so that keys locked through
 * SetKeySecurity can be opened and deleted.
 */
#include "RawRegistry.h"

#include <sddl.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "win32/UniqueHandle.h"

namespace {

RegistryKeyHandle CreateOrOpen(HKEY root, const std::string& path, REGSAM view = 0)
{
    HKEY key = nullptr;
    // RegCreateKeyExA opens an existing key or creates it along with any missing parents.
    // KEY_ALL_ACCESS is combined with the view bit.
    const LONG status =
        RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) {
        throw std::runtime_error("test could not create key " + path + " (error " + std::to_string(status) + ")");
    }
    return RegistryKeyHandle(key);
}

void SetBytes(HKEY root, const std::string& path, const std::string& name, DWORD type, const void* data, DWORD size,
              REGSAM view = 0)
{
    // The key handle closes when SetBytes returns, after the write.
    const RegistryKeyHandle key = CreateOrOpen(root, path, view);
    const LONG status = RegSetValueExA(key.Get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
    if (status != ERROR_SUCCESS) {
        throw std::runtime_error("test could not write " + path + " / " + name + " (error " +
                                 std::to_string(status) + ")");
    }
}

// Gives a locked test key back full control so it can be deleted.
void Unlock(HKEY root, const std::string& path, REGSAM view)
{
    HKEY opened = nullptr;
    // Asks only for the rights that enumerating and replacing the DACL need. A key that cannot be
    // opened even so is left alone, together with the tree below it.
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_ENUMERATE_SUB_KEYS | WRITE_DAC | view, &opened) != ERROR_SUCCESS) {
        return;
    }
    const RegistryKeyHandle key(opened);
    PSECURITY_DESCRIPTOR made = nullptr;
    if (ConvertStringSecurityDescriptorToSecurityDescriptorA("D:(A;OICI;KA;;;WD)", SDDL_REVISION_1, &made, nullptr)) {
        const LocalMemory<PSECURITY_DESCRIPTOR> descriptor(made);
        RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, descriptor.Get());
    }
    // Each subkey is unlocked by a path from root, recursively, so the whole tree gets the new
    // DACL. The walk ends at the first index that fails, including the end of the list.
    for (DWORD index = 0;; ++index) {
        char name[256] = {};
        DWORD length = sizeof name;
        if (RegEnumKeyExA(key.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            break;
        }
        Unlock(root, path + "\\" + name, view);
    }
}

}  // namespace

void CreateKey(HKEY root, const std::string& path, REGSAM view)
{
    // The returned handle is dropped at once, closing the key; only the key's existence matters
    // here.
    CreateOrOpen(root, path, view);
}

void CreateSubKey(HKEY root, const std::string& parent, const std::string& name, REGSAM view)
{
    HKEY opened = nullptr;
    // RegOpenKeyExA does not create keys, so the parent must already exist, or this throws.
    if (RegOpenKeyExA(root, parent.c_str(), 0, KEY_ALL_ACCESS | view, &opened) != ERROR_SUCCESS) {
        throw std::runtime_error("test could not open key " + parent);
    }
    const RegistryKeyHandle parentKey(opened);
    CreateOrOpen(parentKey.Get(), name, view);
}

bool KeyExists(HKEY root, const std::string& path, REGSAM view)
{
    // A key that refuses to be opened still exists.
    RegistryKeyHandle key;
    // Only ERROR_FILE_NOT_FOUND counts as absent; access denied or any other error reports true.
    // READ_CONTROL asks for as little as possible.
    return RegOpenKeyExA(root, path.c_str(), 0, READ_CONTROL | view, key.Receive()) != ERROR_FILE_NOT_FOUND;
}

void SetRawValue(HKEY root, const std::string& path, const std::string& name, DWORD type, const std::string& bytes,
                 REGSAM view)
{
    SetBytes(root, path, name, type, bytes.data(), static_cast<DWORD>(bytes.size()), view);
}

void SetRawValueW(HKEY root, const std::string& path, const std::wstring& name, DWORD type, const std::wstring& text,
                  DWORD byteCount)
{
    // Always writes in the default view. byteCount may cut the text short: for L"ab", 4 stores no
    // NUL and 6 stores it.
    const RegistryKeyHandle key = CreateOrOpen(root, path);
    const LONG status =
        RegSetValueExW(key.Get(), name.c_str(), 0, type, reinterpret_cast<const BYTE*>(text.data()), byteCount);
    if (status != ERROR_SUCCESS) {
        throw std::runtime_error("test could not write a value of " + path);
    }
}

void SetStringValue(HKEY root, const std::string& path, const std::string& name, const std::string& text, DWORD type)
{
    // The size counts the NUL from c_str, so "abc" stores 4 bytes.
    SetBytes(root, path, name, type, text.c_str(), static_cast<DWORD>(text.size() + 1));
}

void SetDwordValue(HKEY root, const std::string& path, const std::string& name, DWORD number)
{
    // Stores the number's four bytes as they lie in memory.
    SetBytes(root, path, name, REG_DWORD, &number, sizeof number);
}

void DeleteValue(HKEY root, const std::string& path, const std::string& name)
{
    HKEY opened = nullptr;
    // A missing key or value makes this a no-op, and no error is reported.
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_SET_VALUE, &opened) == ERROR_SUCCESS) {
        const RegistryKeyHandle key(opened);
        RegDeleteValueA(key.Get(), name.c_str());
    }
}

std::string RawValue::Text() const
{
    std::string text = bytes;
    // Drops only one trailing NUL: "ab\0\0" gives "ab\0".
    if (!text.empty() && text.back() == '\0') {
        text.pop_back();
    }
    return text;
}

DWORD RawValue::Number() const
{
    DWORD number = 0;
    // The value must be exactly four bytes, so a 3- or 8-byte value gives 0.
    if (bytes.size() == sizeof number) {
        std::memcpy(&number, bytes.data(), sizeof number);
    }
    return number;
}

RawValue GetRawValue(HKEY root, const std::string& path, const std::string& name)
{
    RawValue value;
    HKEY opened = nullptr;
    // status keeps the code of the first step that failed, which makes Exists() false.
    value.status = RegOpenKeyExA(root, path.c_str(), 0, KEY_QUERY_VALUE, &opened);
    if (value.status != ERROR_SUCCESS) {
        return value;
    }
    const RegistryKeyHandle key(opened);
    DWORD size = 0;
    // The first query only learns the size. The second one sets stored to the bytes it wrote, and
    // bytes keeps exactly that many, so the spare byte of the buffer does not show.
    value.status = RegQueryValueExA(key.Get(), name.c_str(), nullptr, &value.type, nullptr, &size);
    if (value.status == ERROR_SUCCESS) {
        std::vector<BYTE> data(size + 1);
        DWORD stored = size + 1;
        value.status = RegQueryValueExA(key.Get(), name.c_str(), nullptr, &value.type, data.data(), &stored);
        value.bytes.assign(reinterpret_cast<const char*>(data.data()), stored);
    }
    return value;
}

LONG SetKeySecurity(HKEY root, const std::string& path, const char* sddl)
{
    PSECURITY_DESCRIPTOR made = nullptr;
    // A conversion failure returns GetLastError. Otherwise the result is the open status or
    // RegSetKeySecurity's status, and only the DACL is replaced.
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &made, nullptr)) {
        return static_cast<LONG>(GetLastError());
    }
    const LocalMemory<PSECURITY_DESCRIPTOR> descriptor(made);
    HKEY opened = nullptr;
    LONG status = RegOpenKeyExA(root, path.c_str(), 0, WRITE_DAC, &opened);
    if (status == ERROR_SUCCESS) {
        const RegistryKeyHandle key(opened);
        status = RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, descriptor.Get());
    }
    return status;
}

void DeleteTestTree(HKEY root, const std::string& path, REGSAM view)
{
    // An empty name, or one of backslashes only, names the root itself.
    if (path.find_first_not_of('\\') == std::string::npos) {
        throw std::invalid_argument("test asked to delete a whole registry root");
    }
    // Unlock runs first, so locked subkeys can be opened. RegDeleteTreeA with a null subkey
    // deletes everything below the key but not the key itself, which RegDeleteKeyExA then removes
    // in the view. Failures are ignored, so a missing tree is no error.
    Unlock(root, path, view);
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS | view, &opened) == ERROR_SUCCESS) {
        const RegistryKeyHandle key(opened);
        RegDeleteTreeA(key.Get(), nullptr);
    }
    RegDeleteKeyExA(root, path.c_str(), view, 0);
}
