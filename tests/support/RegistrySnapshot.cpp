/*
 * Takes a flat picture of registry trees as a sorted map. Each key gets an entry of its root name
 * and path with a trailing backslash and empty data, and each value gets an entry named key|VALUE
 * with its type and data as text. All names are upper-cased, so ASCII letters compare
 * case-insensitively. ChangesSince compares two snapshots, listing added or changed entries with
 * "+" and vanished ones with "-". Skipped prefixes cut whole subtrees out of the walk.
 */
#include "RegistrySnapshot.h"

#include <algorithm>
#include <cstdio>

#include "win32/RegKey.h"


namespace {

std::string DataText(DWORD type, const std::vector<BYTE>& data)
{
    // String types lose one trailing NUL. A DWORD of exactly four bytes reads as decimal. Anything
    // else is the type number plus uppercase hex; for example, REG_BINARY bytes 01 AB give "type
    // 3:01AB".
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        std::string text(reinterpret_cast<const char*>(data.data()), data.size());
        if (!text.empty() && text.back() == '\0') {
            text.pop_back();
        }
        return (type == REG_SZ ? "REG_SZ:" : "REG_EXPAND_SZ:") + text;
    }
    if (type == REG_DWORD && data.size() == sizeof(DWORD)) {
        DWORD number = 0;
        std::copy(data.begin(), data.end(), reinterpret_cast<BYTE*>(&number));
        return "REG_DWORD:" + std::to_string(number);
    }
    std::string text = "type " + std::to_string(type) + ":";
    for (const BYTE byte : data) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", byte);
        text += hex;
    }
    return text;
}

class Walker {
public:
    Walker(std::map<std::string, std::string>& entries, const std::vector<std::string>& skipped)
        : entries(entries), skipped(skipped)
    {
    }

    void Walk(HKEY root, const std::string& rootName, const std::string& path)
    {
        const std::string name = UpperCase(rootName + "\\" + path);
        // The skip test is a prefix match on the upper-cased name; a match leaves out the key and
        // everything below it.
        for (const std::string& skip : skipped) {
            if (name.compare(0, skip.size(), skip) == 0) {
                return;
            }
        }
        RegKey key;
        // A key that cannot be opened for reading is missing from the snapshot, together with its
        // subtree.
        if (key.Open(root, path.c_str(), KEY_READ) != ERROR_SUCCESS) {
            return;
        }
        entries[name + "\\"] = "";
        ReadValues(key.Get(), name);
        std::vector<std::string> subKeys;
        key.SubKeyNames(subKeys);
        // The key is closed before the recursion, so only one key is open at a time. The shared
        // buffers are also free again, because ReadValues has finished.
        key.Close();
        for (const std::string& sub : subKeys) {
            // An empty start path takes the subkey name alone, so no path begins with a backslash.
            Walk(root, rootName, path.empty() ? sub : path + "\\" + sub);
        }
    }

private:
    void ReadValues(HKEY key, const std::string& name)
    {
        for (DWORD index = 0;; ++index) {
            // The sizes are reset on each pass, because RegEnumValueA overwrites them with the
            // lengths it read. The loop ends at the first index that does not succeed.
            DWORD nameLength = static_cast<DWORD>(valueName.size());
            DWORD dataSize = static_cast<DWORD>(data.size());
            DWORD type = 0;
            const LONG status =
                RegEnumValueA(key, index, valueName.data(), &nameLength, nullptr, &type, data.data(), &dataSize);
            if (status != ERROR_SUCCESS) {
                break;
            }
            entries[name + "|" + UpperCase(std::string(valueName.data(), nameLength))] =
                DataText(type, std::vector<BYTE>(data.begin(), data.begin() + dataSize));
        }
    }

    std::map<std::string, std::string>& entries;
    const std::vector<std::string>& skipped;
    // Reused for every value: a registry walk reads many thousands of them.
    std::vector<char> valueName = std::vector<char>(16384);
    std::vector<BYTE> data = std::vector<BYTE>(65536);
};

}  // namespace

std::string UpperCase(std::string text)
{
    // Changes only ASCII letters; every other byte passes through unchanged.
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

RegistrySnapshot RegistrySnapshot::Take(const std::vector<Tree>& trees, const std::vector<std::string>& skipped)
{
    std::vector<std::string> upperSkipped;
    // The skip prefixes are upper-cased once, so they match the walker's names.
    for (const std::string& skip : skipped) {
        upperSkipped.push_back(UpperCase(skip));
    }
    RegistrySnapshot snapshot;
    Walker walker(snapshot.entries, upperSkipped);
    for (const Tree& tree : trees) {
        walker.Walk(tree.root, tree.rootName, tree.key);
        // Roots keep a trailing backslash, such as "HKCU\SOFTWARE\", for Covers.
        snapshot.roots.push_back(UpperCase(std::string(tree.rootName) + "\\" + tree.key + "\\"));
    }
    return snapshot;
}

RegistrySnapshot RegistrySnapshot::TakeSoftware()
{
    // The other registry view of a 64-bit Windows is left out: the registry itself mirrors shared
    // keys such as TypeLib into it, so it shows writes nobody made there.
    return Take({{HKEY_CURRENT_USER, "HKCU", "Software"}, {HKEY_LOCAL_MACHINE, "HKLM", "SOFTWARE"}},
                {"HKCU\\Software\\Wine", "HKCU\\Software\\VeltraneTests", "HKLM\\SOFTWARE\\Wine",
                 "HKLM\\SOFTWARE\\Wow6432Node", "HKLM\\SOFTWARE\\Classes\\Wow6432Node"});
}

bool RegistrySnapshot::Covers(const std::string& key) const
{
    for (const std::string& root : roots) {
        // A plain prefix test, so the key passed in must already be upper-cased.
        if (key.compare(0, root.size(), root) == 0) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> RegistrySnapshot::ChangesSince(const RegistrySnapshot& before) const
{
    std::vector<std::string> changes;
    for (const auto& [entry, data] : entries) {
        const auto old = before.entries.find(entry);
        if (old == before.entries.end() || old->second != data) {
            // An entry present in both snapshots with equal data is not listed. A new key prints
            // as "+ NAME\" with no " = " part.
            changes.push_back("+ " + entry + (data.empty() && entry.back() == '\\' ? "" : " = " + data));
        }
    }
    for (const auto& [entry, data] : before.entries) {
        if (entries.count(entry) == 0) {
            changes.push_back("- " + entry);
        }
    }
    // Sorting gives a fixed order, and '+' sorts before '-', so additions come before removals.
    std::sort(changes.begin(), changes.end());
    return changes;
}
