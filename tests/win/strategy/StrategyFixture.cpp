/*
 * Shared setup and comparison helpers for the edition strategy tests. They point the object
 * library at a fixed install folder and wipe every key a preparation may write. They also turn
 * RegistrySnapshot change lines into sorted lists that tests compare directly. ExpectedChanges
 * builds the lines a set of value writes should produce against a before snapshot.
 * NameLocationsByPath replaces GUID-named trusted-location subkeys by their Path, so the lines do
 * not depend on the generated names.
 */
#include "StrategyFixture.h"

#include <shlobj.h>

#include <algorithm>
#include <set>

#include "PrefixState.h"

const char* const InstallDir = "C:\\Program Files\\Veltrane Access";

std::string CommonFiles()
{
    // The zeroed buffer has one spare character, so the result stays NUL-terminated; the returned
    // string runs to the first NUL.
    char folder[MAX_PATH + 1] = {};
    SHGetFolderPathA(nullptr, CSIDL_PROGRAM_FILES_COMMON, nullptr, SHGFP_TYPE_CURRENT, folder);
    return folder;
}

void RegisterObjectLibraryPath()
{
    SetText(HKEY_CLASSES_ROOT, std::string(ObjectLibraryKey) + "\\9.0\\0\\win32", "",
            std::string(InstallDir) + "\\MSACC.OLB");
}

void ClearPreparedKeys()
{
    for (const char* key : {".mdb", "Access.Application", "htmlfile", "TypeLib\\{4AFFC9A0-5F99-101B-AF4E-00AA003F0F07}",
                            "TypeLib\\{2DF8D04C-5BFA-101B-BDE5-00AA0044DE52}"}) {
        DeleteTree(HKEY_CLASSES_ROOT, key);
    }
    DeleteTree(HKEY_CURRENT_USER, "Software\\Microsoft\\Office");
    DeleteTree(HKEY_CURRENT_USER, "Software\\Microsoft\\Shared Tools\\Graphics Filters");
    DeleteTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Office");
    DeleteTree(HKEY_LOCAL_MACHINE,
               "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\Components\\"
               "87FA5D886C9174D44BCEB5FA380DE229");
}

std::vector<std::string> NameLocationsByPath(const std::vector<std::string>& changes, const RegistrySnapshot& after)
{
    // Upper case because the change lines compared here are upper-cased, as ExpectedChanges does
    // with its own lines.
    static const std::string marker = "\\TRUSTED LOCATIONS\\";
    std::vector<std::string> named;
    for (std::string line : changes) {
        const std::size_t at = line.find(marker);
        if (at != std::string::npos) {
            const std::size_t begin = at + marker.size();
            // The name ends at the next key separator, or at the "|" that starts a value name.
            const std::size_t end = line.find_first_of("\\|", begin);
            const std::string name = line.substr(begin, end - begin);
            // A name counts only if it has 38 characters, braces, and upper-case hex digits or
            // hyphens inside; the hyphen positions are not checked here.
            const bool isGuid = name.size() == 38 && name.front() == '{' && name.back() == '}' &&
                                std::all_of(name.begin() + 1, name.end() - 1, [](char c) {
                                    return c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
                                });
            if (isGuid) {
                // Entry names stand after "+ " or "- " and before " = ".
                const std::string entryStart = line.substr(2, begin - 2);
                const auto path = after.entries.find(entryStart + name + "|PATH");
                // substr(7) drops a seven-character type tag such as "REG_SZ:"; a subkey without a
                // Path value gives "?".
                std::string text = path == after.entries.end() ? "?" : path->second.substr(7);
                std::replace(text.begin(), text.end(), '\\', '/');  // one name, not a path of keys
                // Example: "+ HKCU\...\TRUSTED LOCATIONS\{...}\" whose Path is "C:\Data\" becomes
                // "+ HKCU\...\TRUSTED LOCATIONS\<C:/DATA/>\", and the lines are sorted again
                // because renaming can move them.
                line = line.substr(0, begin) + "<" + UpperCase(text) + ">" + line.substr(end);
            }
        }
        named.push_back(line);
    }
    std::sort(named.begin(), named.end());
    return named;
}

std::vector<std::string> ExpectedChanges(const std::vector<std::pair<std::string, std::string>>& values,
                                         const RegistrySnapshot& before)
{
    std::vector<std::string> lines;
    std::set<std::string> seenKeys;
    for (const auto& [entry, data] : values) {
        const std::string upper = UpperCase(entry);
        // Only the entry is upper-cased; the data keeps its case.
        lines.push_back("+ " + upper + " = " + data);
        const std::string key = upper.substr(0, upper.find('|'));
        // Every key from below the root down to the value's own key.
        for (std::size_t at = key.find('\\', key.find('\\') + 1);; at = key.find('\\', at + 1)) {
            // For "HKCU\A\B" the prefixes are "HKCU\A\" and then "HKCU\A\B\"; the last pass, with
            // at at npos, takes the whole key.
            const std::string prefix = (at == std::string::npos ? key : key.substr(0, at)) + "\\";
            // A key line is expected only inside the snapshot's range and only when before lacked
            // the key. It is also expected only once, so two values under one new key give a
            // single key line.
            if (before.Covers(prefix) && !before.Has(prefix) && seenKeys.insert(prefix).second) {
                lines.push_back("+ " + prefix);
            }
            if (at == std::string::npos) {
                break;
            }
        }
    }
    // Sorted so the result does not depend on the order of the values.
    std::sort(lines.begin(), lines.end());
    return lines;
}
