#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shared/RegistryRoot.h"

// The keys whose permissions the program resets, reduced from the key column of the shared
// registry table, and the engine command that resets one of them.

// One key to repair: its root and its path below the root, upper-cased.
struct RepairTarget {
    RegistryRoot root;
    std::string key;
};

// The sort order of keys: ASCII letters folded to lower case, then bytes compared unsigned; a
// text that is the start of the other comes first. Folding down puts "\" and "_" before letters.
bool LessIgnoreCase(const std::string& a, const std::string& b);

// Appends the parts of `text` between runs of characters of `delimiters` to `parts`, each with
// its trailing blanks removed (a part of blanks only stays, empty), and returns how many.
int SplitKeyPath(std::string_view text, std::string_view delimiters, std::vector<std::string>& parts);

// The targets under HKEY_CLASSES_ROOT for the given table keys: a class, interface, type library
// or MIME key at its second level, every other key at its top level, a one-part key whole.
// Neighbouring repeats of keys of two or more parts are dropped; one-part keys never are.
std::vector<std::string> ReduceClassesRootKeys(std::vector<std::string> keys);

// The targets under HKEY_LOCAL_MACHINE: each key whole, upper-cased, in sorted order.
std::vector<std::string> ReduceLocalMachineKeys(std::vector<std::string> keys);

// Every target of the shared table, in the order they are repaired: the HKEY_CLASSES_ROOT ones,
// then the HKEY_LOCAL_MACHINE ones.
std::vector<RepairTarget> RepairTargetsFromTable();

// The engine command that resets the permissions of one target. HKEY_CLASSES_ROOT targets are
// addressed through HKEY_LOCAL_MACHINE\SOFTWARE\CLASSES, so only machine-wide registrations change.
std::string AclCommandForKey(std::string_view key, RegistryRoot root);
