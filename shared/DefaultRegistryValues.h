#pragma once

#include <cstddef>

#include "shared/RegistryRoot.h"

// One registry value that Access's registration owns: the key path relative to the row's root
// (parts joined by one "\", none leading or trailing) and the value name, "" for the key's
// default value.
struct RegistryValueRow {
    const char* key;
    const char* valueName;
};

// The registry values that a launch may change and that are saved before it and written back
// after it, in that order. Both programs build from this one table. The root is not stored in a
// row: the first DefaultClassesRootRowCount rows lie under HKEY_CLASSES_ROOT and the
// DefaultLocalMachineRowCount rows after them under HKEY_LOCAL_MACHINE.
//
// Rows that repeat an earlier row, or differ from one only in letter case, are deliberate: each
// is an entry of its own wherever the table is used, so they must not be "cleaned up".
inline constexpr std::size_t DefaultClassesRootRowCount = 349;
inline constexpr std::size_t DefaultLocalMachineRowCount = 2;
inline constexpr std::size_t DefaultRegistryValueCount = DefaultClassesRootRowCount + DefaultLocalMachineRowCount;

extern const RegistryValueRow DefaultRegistryValues[DefaultRegistryValueCount];

// The root of a row, from its place in the table.
constexpr RegistryRoot DefaultRegistryValueRoot(std::size_t row)
{
    return row < DefaultClassesRootRowCount ? RegistryRoot::ClassesRoot : RegistryRoot::LocalMachine;
}
