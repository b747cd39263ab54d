/*
 * Wraps the low-level registry helpers with tracing. Each RegistryAccess method first writes one
 * line naming the root, key and value, built only when the log is enabled, and then hands the call
 * to the Read/Write primitives. RootKeyName turns a predefined root into its trace name by
 * searching the RegistryRootNames table. GetSubKeys throws on failure, while the other calls
 * report through status codes or booleans. RegisterTypeLibrary converts the path to UTF-16 and
 * passes it to the OLE Automation loader and registrar.
 */
#include "registry/RegistryAccess.h"

#include <oleauto.h>

#include <climits>
#include <stdexcept>

#include "win32/RegKey.h"
#include "shared/RegistryData.h"
#include "win32/RegistryPrimitives.h"
#include "win32/RegistryRootHandle.h"
#include "win32/SystemError.h"
#include "win32/UniqueHandle.h"

namespace {

// The path in UTF-16, in fewer than 2048 units; false when it does not fit or cannot be converted.
bool ToTypeLibraryPath(const std::string& path, std::wstring& wide)
{
    constexpr int limit = 2048;
    // An empty path converts to an empty string and succeeds, since MultiByteToWideChar fails on a
    // zero length.
    if (path.empty()) {
        wide.clear();
        return true;
    }
    // MultiByteToWideChar takes an int length, so longer texts are refused before the cast.
    if (path.size() > static_cast<std::size_t>(INT_MAX)) {
        return false;
    }
    const int length = static_cast<int>(path.size());
    // The first call, with no buffer, asks for the needed length. The second fills exactly that
    // many units, and because the length is explicit, no terminating NUL is counted in wide.
    const int needed = MultiByteToWideChar(CP_ACP, 0, path.data(), length, nullptr, 0);
    if (needed <= 0 || needed >= limit) {
        return false;
    }
    wide.assign(static_cast<std::size_t>(needed), L'\0');
    return MultiByteToWideChar(CP_ACP, 0, path.data(), length, wide.data(), needed) == needed;
}

// The part of a trace line that follows the root's name: " - '" + key + "'".
std::string KeyAfterRootName(const std::string& key)
{
    return " - '" + key + "'";
}

}  // namespace

const char* RootKeyName(HKEY root)
{
    for (const RegistryRootNaming& known : RegistryRootNames) {
        // The first table entry whose root matches the handle gives the name.
        if (RegistryRootHandle(known.root) == root) {
            return known.name;
        }
    }
    return "Other";
}

std::string RegistryAccess::GetString(HKEY root, const std::string& key, const std::string& valueName,
                                      LONG* status) const
{
    if (log->IsEnabled()) {
        // For key Software\X and value Path, the line reads: Get string: <root name> -
        // 'Software\X' / 'Path'.
        log->Write("Get string: " + std::string(RootKeyName(root)) + KeyAfterRootName(key) + " / '" + valueName + "'");
    }
    std::string text;
    const LONG result = ReadRegString(root, key.c_str(), valueName.c_str(), text);
    // The status is optional, but the text alone cannot tell a missing value from an empty one.
    if (status != nullptr) {
        *status = result;
    }
    return text;
}

LONG RegistryAccess::SetString(HKEY root, const std::string& key, const std::string& valueName,
                               const std::string& value, bool create) const
{
    if (log->IsEnabled()) {
        log->Write("Set string: " + std::string(RootKeyName(root)) + KeyAfterRootName(key) + " / '" + valueName + "' -> '" +
                   value + "'");
    }
    return WriteRegString(root, key.c_str(), valueName.c_str(), value.c_str(), create ? 1 : 0);
}

DWORD RegistryAccess::GetDword(const std::string& key, const std::string& valueName, LONG* status) const
{
    // The root is fixed to HKEY_CURRENT_USER here, unlike SetDword, which takes any root.
    if (log->IsEnabled()) {
        log->Write("Get dword: HKEY_CURRENT_USER" + KeyAfterRootName(key) + " / '" + valueName + "'");
    }
    DWORD number = 0;
    const LONG result = ReadRegDword(HKEY_CURRENT_USER, key.c_str(), valueName.c_str(), number);
    if (status != nullptr) {
        *status = result;
    }
    return number;
}

LONG RegistryAccess::SetDword(HKEY root, const std::string& key, const std::string& valueName, DWORD number) const
{
    if (log->IsEnabled()) {
        log->Write("Set dword: " + std::string(RootKeyName(root)) + KeyAfterRootName(key) + " / '" + valueName + "' -> '" +
                   std::to_string(number) + "'");
    }
    return WriteRegDword(root, key.c_str(), valueName.c_str(), number);
}

std::shared_ptr<SubKeyList> RegistryAccess::GetSubKeys(HKEY root, const std::string& key) const
{
    if (log->IsEnabled()) {
        log->Write("Get subkeys: " + std::string(RootKeyName(root)) + KeyAfterRootName(key));
    }
    RegKey opened;
    // KEY_WOW64_64KEY makes a 32-bit process read the 64-bit view instead of the redirected
    // WOW6432Node keys.
    const LONG status = opened.Open(root, key.c_str(), KEY_READ | KEY_WOW64_64KEY);
    if (status != ERROR_SUCCESS) {
        log->Write("Couldn't open key:" + std::string(RootKeyName(root)) + KeyAfterRootName(key));
        // The failure line is written even when tracing is off, and the exception text carries the
        // system's message for the status.
        throw std::runtime_error("Couldn't open registry key: '" + key + "' -> " +
                                 SystemErrorText(static_cast<DWORD>(status)));
    }
    auto subKeys = std::make_shared<SubKeyList>();
    const LONG result = opened.SubKeyNames(*subKeys);
    if (result != ERROR_SUCCESS) {
        opened.Close();
        throw std::runtime_error("Error while enumerating keys: " + SystemErrorText(static_cast<DWORD>(result)));
    }
    return subKeys;
}

bool RegistryAccess::GetFirstStringValue(HKEY root, const std::string& key, std::string& name,
                                         std::string& value) const
{
    if (log->IsEnabled()) {
        log->Write("Trying to get first string value from : " + std::string(RootKeyName(root)) + KeyAfterRootName(key));
    }
    std::vector<BYTE> data(1024, 0);
    // size goes in as the buffer's 1024 bytes and is used afterwards as the length of the data
    // read.
    DWORD size = static_cast<DWORD>(data.size());
    DWORD type = REG_NONE;
    std::string foundName;
    // A value of any other type, REG_EXPAND_SZ included, counts as no value.
    if (ReadFirstRegValue(root, key.c_str(), foundName, data.data(), size, type) != ERROR_SUCCESS ||
        type != REG_SZ) {
        log->Write("No value found or it wasn't a string");
        return false;
    }
    name = foundName;
    value = TextBeforeNul(reinterpret_cast<const char*>(data.data()), size);
    log->Write("Found: '" + name + "' -> '" + value + "'");
    return true;
}

void RegistryAccess::DeleteKeyTree(const std::string& key) const
{
    if (log->IsEnabled()) {
        log->Write("Trying to delete key: HKEY_CLASSES_ROOT" + KeyAfterRootName(key));
    }
    // The status of DeleteRegTree is dropped, so a missing key goes unnoticed.
    DeleteRegTree(HKEY_CLASSES_ROOT, key.c_str());
}

bool RegistryAccess::RegisterTypeLibrary(const FilePath& path) const
{
    const std::string text = path.ToString();
    log->Write("Registering dll:" + text);
    std::wstring wide;
    if (!ToTypeLibraryPath(text, wide)) {
        return false;
    }
    ComReference<ITypeLib> library;
    // LoadTypeLib needs a NUL-terminated wide path, which c_str supplies.
    if (FAILED(LoadTypeLib(wide.c_str(), library.Receive()))) {
        return false;
    }
    // The same wide path is given as the registration path, and no help folder is passed.
    return SUCCEEDED(RegisterTypeLib(library.Get(), wide.data(), nullptr));
}
