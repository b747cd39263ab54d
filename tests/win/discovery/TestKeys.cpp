/*
 * For each key a test writes, records the topmost key on its path that did not exist yet, and
 * deletes those trees at destruction. SetString and SetDword go through SetValue, which calls
 * CreateKey first, so every write falls under a recorded key.
 */
#include "TestKeys.h"

#include <stdexcept>

namespace {

bool KeyExists(HKEY root, const std::string& key)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(handle);
    return true;
}

}  // namespace

TestKeys::~TestKeys()
{
    // Newest first. RegDeleteTreeA empties the key and RegDeleteKeyA removes the key itself.
    for (auto it = created.rbegin(); it != created.rend(); ++it) {
        RegDeleteTreeA(it->first, it->second.c_str());
        RegDeleteKeyA(it->first, it->second.c_str());
    }
}

void TestKeys::CreateKey(HKEY root, const std::string& key)
{
    // The first missing key along the path is the top of what this test brings into being.
    for (std::size_t end = key.find('\\');; end = key.find('\\', end + 1)) {
        // For "Software\\A\\B" with only Software present, "Software" exists, so "Software\\A" is
        // recorded and its tree covers B as well. When every prefix exists, including the whole
        // key at npos, nothing is recorded, so repeated calls add nothing.
        const std::string prefix = key.substr(0, end);
        if (!KeyExists(root, prefix)) {
            created.emplace_back(root, prefix);
            break;
        }
        if (end == std::string::npos) {
            break;
        }
    }
    HKEY handle = nullptr;
    const LONG status = RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &handle, nullptr);
    if (status != ERROR_SUCCESS) {
        throw std::runtime_error("test could not create key " + key);
    }
    RegCloseKey(handle);
}

void TestKeys::SetValue(HKEY root, const std::string& key, const std::string& name, DWORD type, const void* data,
                        DWORD size)
{
    CreateKey(root, key);
    HKEY handle = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_WRITE, &handle) != ERROR_SUCCESS) {
        throw std::runtime_error("test could not open key " + key);
    }
    const LONG status = RegSetValueExA(handle, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
    // Closed before the status is checked, so a failed write does not leave the handle open.
    RegCloseKey(handle);
    if (status != ERROR_SUCCESS) {
        throw std::runtime_error("test could not write " + key + " / " + name);
    }
}

void TestKeys::SetString(HKEY root, const std::string& key, const std::string& name, const std::string& value,
                         DWORD type)
{
    // The size counts the terminating NUL, so "abc" is written as 4 bytes.
    SetValue(root, key, name, type, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

void TestKeys::SetDword(HKEY root, const std::string& key, const std::string& name, DWORD value)
{
    SetValue(root, key, name, REG_DWORD, &value, sizeof value);
}
