/*
 * Keeps the ordered list of values to save and restore, and converts it to and from capture-file
 * data. CaptureText writes one line for each value that has data. ParseCaptureData deciphers a
 * file's bytes, splits them into lines and applies each line to the first value with a matching
 * path. AddDefaultRegistryValues fills the list from the built-in table.
 */
#include "core/RegistryValueSet.h"

#include <algorithm>

#include "core/Blowfish.h"
#include "core/CaptureFileCipher.h"
#include "core/CaptureFileFormat.h"
#include "shared/DefaultRegistryValues.h"
#include "core/NullLog.h"

namespace {

// The shared log for sets built without one; it is a static object, so the stored pointer stays
// valid while the program runs.
NullLog discardedLines;

}  // namespace

RegistryValueSet::RegistryValueSet(bool fileBacked) : RegistryValueSet(fileBacked, discardedLines) {}

RegistryValueSet::RegistryValueSet(bool fileBacked, ILog& log) : fileBacked(fileBacked), log(&log) {}

bool RegistryValueSet::Remove(const std::string& key)
{
    // The match is exact: HKEY_CLASSES_ROOT, the key with its letter case, and the default value
    // name.
    const RegistryValue wanted(RegistryRoot::ClassesRoot, key, std::string());
    const auto found =
        std::find_if(values.begin(), values.end(), [&](const RegistryValue& value) { return value.Matches(wanted); });
    if (found == values.end()) {
        return false;
    }
    values.erase(found);
    return true;
}

std::string RegistryValueSet::CaptureText() const
{
    std::string captureText;
    for (const RegistryValue& value : values) {
        // Values that were never captured are skipped without a log line; only values whose line
        // ToLine rejects are logged.
        if (!value.hasValue) {
            continue;
        }
        if (const std::optional<std::string> line = value.ToLine()) {
            captureText += *line;
            captureText += '\n';
        } else {
            log->Write("Value not saved, it can't be written as one line: " + RootKeyPrefix(value.root) + " - '" +
                       value.key + "' / '" + value.valueName + "'");
        }
    }
    return captureText;
}

bool RegistryValueSet::ParseCaptureData(std::size_t count, std::uint8_t* bytes)
{
    // The size check runs before deciphering, so a rejected buffer is left as it was.
    if (!IsCaptureFileSize(count)) {
        return false;
    }
    BlowfishState state;
    InitCaptureFileCipher(state);
    // Deciphers in place, so the caller's buffer holds plain text afterwards.
    BlowfishDecryptCbc(state, bytes, count);

    for (const std::string_view line : CompleteCaptureLines(UnpadCaptureText(bytes, count))) {
        const std::optional<CaptureLineFields> fields = SplitCaptureLine(line);
        if (!fields) {
            continue;
        }
        // Builds the path the way MatchesPath does, the key then a backslash and the value name,
        // so the two can be compared.
        std::string path(fields->keyPath);
        if (!fields->valueName.empty()) {
            path += '\\';
            path += fields->valueName;
        }
        const auto found = std::find_if(values.begin(), values.end(),
                                        [&](const RegistryValue& value) { return value.MatchesPath(path); });
        if (found != values.end()) {
            // A line that names no value in the set, or has a type or number that SetFromText
            // rejects, changes nothing.
            found->SetFromText(fields->typeWord, fields->valueText);
        }
    }
    return true;
}

void AddDefaultRegistryValues(RegistryValueSet& set)
{
    set.values.reserve(set.values.size() + DefaultRegistryValueCount);
    for (std::size_t row = 0; row < DefaultRegistryValueCount; ++row) {
        set.values.emplace_back(DefaultRegistryValueRoot(row), DefaultRegistryValues[row].key,
                                DefaultRegistryValues[row].valueName);
    }
}
