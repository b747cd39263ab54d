#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

// Every key and value below a few registry trees, as text, so that a test can see exactly what
// a piece of code wrote. A key is "ROOT\path\"; a value is "ROOT\path|name" with its data as
// "REG_SZ:text", "REG_DWORD:number" or "type N:hex".
class RegistrySnapshot {
public:
    struct Tree {
        HKEY root;
        const char* rootName;
        const char* key;
    };

    // Takes the trees, leaving out the keys (with everything below them) whose paths begin with
    // one of `skipped`, compared without regard to case.
    static RegistrySnapshot Take(const std::vector<Tree>& trees, const std::vector<std::string>& skipped);
    // HKEY_CURRENT_USER\Software and HKEY_LOCAL_MACHINE\SOFTWARE (which holds the machine's class
    // keys) in this program's registry view, without Wine's own settings, the tests' scratch keys
    // and the other view (Wow6432Node).
    static RegistrySnapshot TakeSoftware();

    // The changes from `before` to this: "+ entry = data" for a new or changed key or value,
    // "- entry" for one that went, sorted.
    std::vector<std::string> ChangesSince(const RegistrySnapshot& before) const;

    bool Has(const std::string& entry) const { return entries.count(entry) != 0; }
    // Whether the key (an entry name ending in "\\") lies in one of the trees taken.
    bool Covers(const std::string& key) const;
    // The trees taken, as upper-cased entry names ending in "\\".
    std::vector<std::string> roots;
    // Upper-cased entry names, since registry names compare without regard to case.
    std::map<std::string, std::string> entries;
};

// Upper-cases ASCII letters: the form entry names take in a snapshot.
std::string UpperCase(std::string text);
