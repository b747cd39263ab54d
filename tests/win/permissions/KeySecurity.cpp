/*
 * Test helpers that plant and read whole registry key security descriptors as SDDL text, tell
 * whether a key exists, and remove a key tree. PlantKey and KeySddl each enable
 * SeSecurityPrivilege first, because the SACL is only set or read through a handle opened with
 * ACCESS_SYSTEM_SECURITY, and that access needs the privilege. Failed planting and reading steps
 * throw std::runtime_error with the Win32 code, so a test stops at the first broken step;
 * KeyExists and RemoveKeyTree do not use Check or CheckStatus.
 */
#include "KeySecurity.h"

#include <sddl.h>

#include <stdexcept>
#include <vector>

namespace {

void Check(bool ok, const std::string& what)
{
    if (!ok) {
        throw std::runtime_error(what + " failed with " + std::to_string(GetLastError()));
    }
}

// For the registry calls, which return their status instead of setting the last error.
void CheckStatus(LONG status, const std::string& what)
{
    if (status != ERROR_SUCCESS) {
        throw std::runtime_error(what + " failed with " + std::to_string(status));
    }
}

// Picks the parts RegSetKeySecurity writes from the tags found in the text, so a text without S:
// leaves the key's SACL as it was; "O:BAG:BUD:(A;;KA;;;BA)" gives owner, group and DACL.
SECURITY_INFORMATION PartsOf(const std::string& sddl)
{
    SECURITY_INFORMATION parts = 0;
    if (sddl.find("O:") != std::string::npos) {
        parts |= OWNER_SECURITY_INFORMATION;
    }
    if (sddl.find("G:") != std::string::npos) {
        parts |= GROUP_SECURITY_INFORMATION;
    }
    if (sddl.find("D:") != std::string::npos) {
        parts |= DACL_SECURITY_INFORMATION;
    }
    if (sddl.find("S:") != std::string::npos) {
        parts |= SACL_SECURITY_INFORMATION;
    }
    return parts;
}

// The SACL is part of every read, which is why KeySddl opens with ACCESS_SYSTEM_SECURITY.
const SECURITY_INFORMATION AllParts =
    OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | SACL_SECURITY_INFORMATION;

}  // namespace

// AdjustTokenPrivileges succeeds even when the privilege is not held and reports
// ERROR_NOT_ALL_ASSIGNED through the last error, hence the extra check; the token is closed before
// Check can throw.
void EnableTestPrivilege(const char* name)
{
    HANDLE token = nullptr;
    Check(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token), "OpenProcessToken");
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    const bool ok = LookupPrivilegeValueA(nullptr, name, &privileges.Privileges[0].Luid) &&
                    AdjustTokenPrivileges(token, FALSE, &privileges, sizeof privileges, nullptr, nullptr) &&
                    GetLastError() == ERROR_SUCCESS;
    CloseHandle(token);
    Check(ok, std::string("enabling ") + name);
}

// RegCreateKeyExA also opens an existing key, so planting again replaces the parts named in the
// text.
void PlantKey(HKEY root, const std::string& path, const std::string& sddl)
{
    EnableTestPrivilege("SeSecurityPrivilege");
    HKEY key = nullptr;
    CheckStatus(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | ACCESS_SYSTEM_SECURITY, nullptr,
                                &key, nullptr),
                "creating " + path);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const bool converted =
        ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr);
    if (!converted) {
        // Closed here because Check throws out of the function.
        RegCloseKey(key);
        Check(false, "converting " + sddl);
    }
    // The descriptor and key are released before the status is checked, so a refused write leaks
    // neither.
    const LONG status = RegSetKeySecurity(key, PartsOf(sddl), descriptor);
    LocalFree(descriptor);
    RegCloseKey(key);
    CheckStatus(status, "setting the security of " + path);
}

std::string KeySddl(HKEY root, const std::string& path)
{
    EnableTestPrivilege("SeSecurityPrivilege");
    HKEY key = nullptr;
    CheckStatus(RegOpenKeyExA(root, path.c_str(), 0, READ_CONTROL | ACCESS_SYSTEM_SECURITY, &key), "opening " + path);
    DWORD size = 0;
    // Only a size probe; its status is ignored and the second call's status decides.
    RegGetKeySecurity(key, AllParts, nullptr, &size);
    // At least one byte, so data() points at a real buffer even if the probe gave no size.
    std::vector<BYTE> buffer(size > 0 ? size : 1);
    const LONG status = RegGetKeySecurity(key, AllParts, buffer.data(), &size);
    RegCloseKey(key);
    CheckStatus(status, "reading the security of " + path);
    char* text = nullptr;
    Check(ConvertSecurityDescriptorToStringSecurityDescriptorA(buffer.data(), SDDL_REVISION_1, AllParts, &text,
                                                               nullptr),
          "converting the descriptor of " + path);
    std::string sddl = text;
    LocalFree(text);
    return sddl;
}

// Only ERROR_FILE_NOT_FOUND counts as absent: a key that refuses READ_CONTROL, with
// ERROR_ACCESS_DENIED for example, still counts as present.
bool KeyExists(HKEY root, const std::string& path)
{
    HKEY key = nullptr;
    const LONG status = RegOpenKeyExA(root, path.c_str(), 0, READ_CONTROL, &key);
    if (status == ERROR_SUCCESS) {
        RegCloseKey(key);
    }
    return status != ERROR_FILE_NOT_FOUND;
}

void RemoveKeyTree(HKEY root, const std::string& path)
{
    if (!KeyExists(root, path)) {
        return;
    }
    // Best effort: a test may have left a key that even its owner can only open to change its
    // DACL. The prefix is thrown away after the run anyway.
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0, WRITE_DAC, &key) == ERROR_SUCCESS) {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        // Administrators get full access, so the opens and the delete below can succeed; every
        // failure here is ignored.
        if (ConvertStringSecurityDescriptorToSecurityDescriptorA("D:(A;;KA;;;BA)", SDDL_REVISION_1, &descriptor,
                                                                 nullptr)) {
            RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor);
            LocalFree(descriptor);
        }
        RegCloseKey(key);
    }
    // Names are collected before any child is deleted, so the enumeration indexes do not shift
    // under it.
    std::vector<std::string> children;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        for (DWORD index = 0;; ++index) {
            char name[256] = {};
            DWORD length = sizeof name;
            // A 256-byte buffer holds any key name; the loop stops at ERROR_NO_MORE_ITEMS or at
            // any other error.
            if (RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
                break;
            }
            children.emplace_back(name, length);
        }
        RegCloseKey(key);
    }
    for (const std::string& child : children) {
        // Children go first, since RegDeleteKeyA does not delete a key that still has subkeys.
        RemoveKeyTree(root, path + "\\" + child);
    }
    RegDeleteKeyA(root, path.c_str());
}
