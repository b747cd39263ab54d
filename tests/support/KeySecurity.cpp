/*
 * Plants and reads registry key security descriptors written as SDDL, and tears test keys down
 * again. Descriptors pass through the SDDL conversion functions into LocalMemory holders. Reading
 * or writing a SACL needs SeSecurityPrivilege plus ACCESS_SYSTEM_SECURITY, so PlantKey and KeySddl
 * enable the privilege on every call. Failures become runtime_error naming the step and the
 * Windows error code.
 */
#include "KeySecurity.h"

#include <sddl.h>

#include <stdexcept>
#include <vector>

#include "RawRegistry.h"
#include "win32/RegKey.h"
#include "win32/UniqueHandle.h"

namespace {

// Check is for calls that report failure through their return value and leave the code in
// GetLastError; CheckStatus is for registry calls that return the code itself.
void Check(bool ok, const std::string& what)
{
    if (!ok) {
        throw std::runtime_error(what + " failed with " + std::to_string(GetLastError()));
    }
}

void CheckStatus(LONG status, const std::string& what)
{
    if (status != ERROR_SUCCESS) {
        throw std::runtime_error(what + " failed with " + std::to_string(status));
    }
}

// Chooses the descriptor parts to set from the section markers found in the text; for example,
// "O:BAD:(A;;KA;;;WD)" yields the owner and DACL bits only.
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

// Reading always asks for all four parts, so KeySddl's text has owner, group, DACL and SACL.
const SECURITY_INFORMATION AllParts =
    OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | SACL_SECURITY_INFORMATION;

LocalMemory<PSECURITY_DESCRIPTOR> DescriptorFromSddl(const std::string& sddl)
{
    LocalMemory<PSECURITY_DESCRIPTOR> descriptor;
    Check(ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1, descriptor.Receive(),
                                                               nullptr),
          "converting " + sddl);
    return descriptor;
}

}  // namespace

void EnableTestPrivilege(const char* name)
{
    KernelHandle token;
    Check(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Receive()),
          "OpenProcessToken");
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    // AdjustTokenPrivileges succeeds without the privilege and says so only in the last error.
    Check(LookupPrivilegeValueA(nullptr, name, &privileges.Privileges[0].Luid) &&
              AdjustTokenPrivileges(token.Get(), FALSE, &privileges, sizeof privileges, nullptr, nullptr) &&
              GetLastError() == ERROR_SUCCESS,
          std::string("enabling ") + name);
}

void PlantKey(HKEY root, const std::string& path, const std::string& sddl)
{
    EnableTestPrivilege("SeSecurityPrivilege");
    RegKey key;
    // Setting a SACL needs ACCESS_SYSTEM_SECURITY on the handle, which is granted only while
    // SeSecurityPrivilege is enabled, hence the call above.
    CheckStatus(key.Create(root, path.c_str(), KEY_ALL_ACCESS | ACCESS_SYSTEM_SECURITY), "creating " + path);
    const auto descriptor = DescriptorFromSddl(sddl);
    // PartsOf limits the change to the parts the text names, so the rest of the key's descriptor
    // stays as created.
    CheckStatus(RegSetKeySecurity(key.Get(), PartsOf(sddl), descriptor.Get()), "setting the security of " + path);
}

std::string KeySddl(HKEY root, const std::string& path)
{
    EnableTestPrivilege("SeSecurityPrivilege");
    RegKey key;
    CheckStatus(key.Open(root, path.c_str(), READ_CONTROL | ACCESS_SYSTEM_SECURITY), "opening " + path);
    DWORD size = 0;
    // This first call without a buffer only learns the size needed, so its failure status is
    // ignored. The buffer gets at least one byte so that data() is never null.
    RegGetKeySecurity(key.Get(), AllParts, nullptr, &size);
    std::vector<BYTE> buffer(size > 0 ? size : 1);
    CheckStatus(RegGetKeySecurity(key.Get(), AllParts, buffer.data(), &size), "reading the security of " + path);
    LocalMemory<char*> text;
    Check(ConvertSecurityDescriptorToStringSecurityDescriptorA(buffer.data(), SDDL_REVISION_1, AllParts,
                                                               text.Receive(), nullptr),
          "converting the descriptor of " + path);
    // The text is copied into the returned string before the holder releases its memory.
    return text.Get();
}

void RemoveKeyTree(HKEY root, const std::string& path)
{
    // This check ends the recursion on any missing child path as well.
    if (!KeyExists(root, path)) {
        return;
    }
    // Best effort: a test may have left a key that even its owner can only open to change its
    // DACL. The prefix is thrown away after the run anyway.
    {
        RegKey key;
        LocalMemory<PSECURITY_DESCRIPTOR> descriptor;
        if (key.Open(root, path.c_str(), WRITE_DAC) == ERROR_SUCCESS &&
            ConvertStringSecurityDescriptorToSecurityDescriptorA("D:(A;;KA;;;BA)", SDDL_REVISION_1,
                                                                 descriptor.Receive(), nullptr)) {
            // The new DACL grants full key access to the built-in administrators and replaces the
            // key's own. If opening or converting fails, this step is skipped and deletion is
            // still attempted.
            RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, descriptor.Get());
        }
    }
    // Child names are collected and the handle closed before recursing, so no handle on this key
    // stays open while its subkeys go.
    std::vector<std::string> children;
    {
        RegKey key;
        if (key.Open(root, path.c_str(), KEY_READ) == ERROR_SUCCESS) {
            key.SubKeyNames(children);
        }
    }
    for (const std::string& child : children) {
        RemoveKeyTree(root, path + "\\" + child);
    }
    // RegDeleteKeyA removes only a key without subkeys, which is why the children are deleted
    // first; its result is ignored.
    RegDeleteKeyA(root, path.c_str());
}
