#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shared/RegistryRoot.h"

// One registry value to save and write back later: where it lives and, once captured or read
// from the capture file, its data. A plain copyable record; callers read the fields directly.
//
// The text handling is portable; WriteToRegistry is defined beside the launcher's other Windows
// code, in capture/RegistryValueWin32.cpp, and exists only in the Windows build.
class RegistryValue {
public:
    static constexpr int TypeNotRead = 0;
    static constexpr int TypeString = 1;  // REG_SZ, also REG_EXPAND_SZ read unexpanded
    static constexpr int TypeDword = 4;   // REG_DWORD

    // A null text counts as empty.
    RegistryValue(RegistryRoot root, const char* key, const char* valueName);
    RegistryValue(RegistryRoot root, std::string key, std::string valueName);

    // Sets the data from the two text fields of a capture-file line, the type word compared
    // exactly. "REG_SZ" takes the text as it is; "REG_DWORD" takes a number of 1 to 10 digits
    // within 32 bits. True when the data was set; any other word or number changes nothing.
    bool SetFromText(std::string_view typeWord, std::string_view valueText);

    // Writes the data back when the value has some: texts as REG_SZ (creating the key), numbers
    // as REG_DWORD. A value without data is neither written nor deleted. The status is not
    // reported: one failed write must not stop the others.
    void WriteToRegistry() const;

    // The value's capture-file line without its line feed; nothing when the value has no data,
    // or when it cannot be written as a line that reads back the same (CanWriteCaptureLine).
    std::optional<std::string> ToLine() const;

    // Same root, and key and value name equal byte for byte (letter case counts).
    bool Matches(const RegistryValue& other) const;

    // RootKeyPrefix(root) + "\" + key, then "\" + valueName when it is not empty, equals path.
    bool MatchesPath(std::string_view path) const;

    RegistryRoot root;
    std::string key;
    std::string valueName;  // "" = the key's default value
    bool hasValue = false;  // the last capture found it, or the capture file supplied it
    int type = TypeNotRead;
    std::uint32_t number = 0;  // the data when type is TypeDword
    std::string text;          // the data when type is TypeString
};
