/*
 * Converts one registry value's location and data to and from capture-file text, and matches
 * values by location. SetFromText fills in the data from a parsed line and ToLine writes it back
 * out. MatchesPath compares the value with the path built from a line's key and value name.
 */
#include "core/RegistryValue.h"

#include <utility>

#include "core/CaptureFileFormat.h"

// Null texts become empty strings before delegating, because a std::string cannot be built from a
// null pointer.
RegistryValue::RegistryValue(RegistryRoot root, const char* key, const char* valueName)
    : RegistryValue(root, std::string(key ? key : ""), std::string(valueName ? valueName : ""))
{
}

RegistryValue::RegistryValue(RegistryRoot root, std::string key, std::string valueName)
    : root(root), key(std::move(key)), valueName(std::move(valueName))
{
}

bool RegistryValue::SetFromText(std::string_view typeWord, std::string_view valueText)
{
    if (typeWord == "REG_SZ") {
        hasValue = true;
        type = TypeString;
        text = valueText;
        return true;
    }
    if (typeWord == "REG_DWORD") {
        const std::optional<std::uint32_t> parsed = ParseCaptureNumber(valueText);
        // A rejected number keeps whatever data the value held before.
        if (!parsed) {
            return false;
        }
        hasValue = true;
        type = TypeDword;
        number = *parsed;
        return true;
    }
    return false;
}

std::optional<std::string> RegistryValue::ToLine() const
{
    if (!hasValue) {
        return std::nullopt;
    }
    const bool isString = type == TypeString;
    const std::string data = isString ? text : std::to_string(number);
    if (!CanWriteCaptureLine(key, valueName, data)) {
        return std::nullopt;
    }
    // The line is the prefix and key, a tab, name=TYPE, a tab, then the data, with a number
    // written in decimal, e.g. 5 as "5".
    std::string line = RootKeyPrefix(root);
    line += '\\';
    line += key;
    line += '\t';
    line += valueName;
    line += '=';
    line += isString ? "REG_SZ" : "REG_DWORD";
    line += '\t';
    line += data;
    return line;
}

bool RegistryValue::Matches(const RegistryValue& other) const
{
    return root == other.root && key == other.key && valueName == other.valueName;
}

bool RegistryValue::MatchesPath(std::string_view path) const
{
    std::string own = RootKeyPrefix(root);
    own += '\\';
    own += key;
    // The default value adds nothing, so key "A\B" with name "" and key "A" with name "B" build
    // the same path.
    if (!valueName.empty()) {
        own += '\\';
        own += valueName;
    }
    return own == path;
}
