#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/RegistryRoot.h"

// The capture file: one line per saved value,
//   root name "\" key TAB value name "=" type word TAB text-or-number LF
// with the type word "REG_SZ" or "REG_DWORD", the whole text padded with 0xFF bytes to whole
// 8-byte blocks and enciphered (CaptureFileCipher.h).

inline constexpr char CaptureFileName[] = "~QXReg.dat";

// The table's values come nowhere near this much text; a larger file is not one of ours, and
// reading it would only cost memory.
inline constexpr std::uint64_t CaptureFileSizeLimit = 8u * 1024u * 1024u;

// "HKEY_CLASSES_ROOT", "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER" or "HKEY_USERS".
std::string RootKeyPrefix(RegistryRoot root);

// Whether a file of this size can be a capture file: whole cipher blocks, within the limit.
bool IsCaptureFileSize(std::uint64_t size);

// Whether a value can be written as a line that reads back as the same value. The line format
// has no escapes, so a line feed (or a zero byte) in any field, a tab in the key path, or "="
// or a tab in the value name would change where the fields end.
bool CanWriteCaptureLine(std::string_view keyPath, std::string_view valueName, std::string_view text);

// The fields of one line, taken by position: the key path (root name included) up to the first
// tab, the value name up to the next "=", the type word up to the next tab, and the rest of the
// line, unchanged, as the value text. So an empty text, a text holding "=" or tabs and one that
// ends in blanks all read back as they were written.
struct CaptureLineFields {
    std::string_view keyPath;
    std::string_view valueName;
    std::string_view typeWord;
    std::string_view valueText;
};

// Nothing when one of the three separators is missing.
std::optional<CaptureLineFields> SplitCaptureLine(std::string_view line);

// A REG_DWORD text: 1 to 10 decimal digits and nothing else, at most 4294967295. Signs, blanks
// and longer numbers are not numbers we ever write.
std::optional<std::uint32_t> ParseCaptureNumber(std::string_view text);

// The text padded with 0xFF bytes to whole 8-byte blocks (a whole number of blocks, empty
// included, gets none).
std::vector<std::uint8_t> PadCaptureText(std::string_view text);

// The deciphered text: trailing 0xFF bytes dropped, then everything up to the first zero byte.
std::string_view UnpadCaptureText(const std::uint8_t* bytes, std::size_t count);

// The non-empty lines that end in a line feed, without it. Text after the last line feed is a
// line cut short and is left out, so a shortened file never yields a shortened value.
std::vector<std::string_view> CompleteCaptureLines(std::string_view text);
