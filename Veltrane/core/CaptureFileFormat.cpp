/*
 * Rules of the capture file's line format: size checks, which values a line can carry, splitting a
 * line into its four fields, strict parsing of numbers, 0xFF padding and its removal, and picking
 * out the complete lines. The functions work on string views of text the caller provides. The
 * views returned by SplitCaptureLine, UnpadCaptureText and CompleteCaptureLines point into the
 * caller's buffer, so they last only as long as that buffer does.
 */
#include "core/CaptureFileFormat.h"

namespace {

bool Holds(std::string_view text, std::string_view characters)
{
    return text.find_first_of(characters) != std::string_view::npos;
}

}  // namespace

std::string RootKeyPrefix(RegistryRoot root)
{
    return RegistryRootName(root);
}

bool IsCaptureFileSize(std::uint64_t size)
{
    // A size of 0 also passes, since 0 is a multiple of 8.
    return size % 8 == 0 && size <= CaptureFileSizeLimit;
}

bool CanWriteCaptureLine(std::string_view keyPath, std::string_view valueName, std::string_view text)
{
    using namespace std::string_view_literals;
    // The sv literals keep the zero byte inside each set of characters; a plain string literal
    // would end at that byte, and zero bytes would never be searched for.
    return !Holds(keyPath, "\t\n\0"sv) && !Holds(valueName, "=\t\n\0"sv) && !Holds(text, "\n\0"sv);
}

std::optional<CaptureLineFields> SplitCaptureLine(std::string_view line)
{
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
        return std::nullopt;
    }
    // The search starts after the first tab, so an "=" inside the key path ends no field. Example:
    // "HKEY_USERS\\k\tv=REG_SZ\ta=b" splits into "HKEY_USERS\\k", "v", "REG_SZ" and "a=b".
    const std::size_t equals = line.find('=', tab + 1);
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t secondTab = line.find('\t', equals + 1);
    if (secondTab == std::string_view::npos) {
        return std::nullopt;
    }
    return CaptureLineFields{
        line.substr(0, tab),
        line.substr(tab + 1, equals - tab - 1),
        line.substr(equals + 1, secondTab - equals - 1),
        line.substr(secondTab + 1),
    };
}

std::optional<std::uint32_t> ParseCaptureNumber(std::string_view text)
{
    // Allowing at most 10 digits keeps the uint64_t below 10^10, so it cannot overflow before the
    // range check; "4294967296" passes this test and fails the next one.
    if (text.empty() || text.size() > 10) {
        return std::nullopt;
    }
    std::uint64_t number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (number > 0xFFFFFFFFu) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(number);
}

std::vector<std::uint8_t> PadCaptureText(std::string_view text)
{
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // Example: a text of 5 bytes gets 3 pad bytes, and one of 8 bytes gets none.
    while (bytes.size() % 8 != 0) {
        bytes.push_back(0xFF);
    }
    return bytes;
}

std::string_view UnpadCaptureText(const std::uint8_t* bytes, std::size_t count)
{
    while (count > 0 && bytes[count - 1] == 0xFF) {
        --count;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes), count);
    return text.substr(0, text.find('\0'));
}

std::vector<std::string_view> CompleteCaptureLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // Example: "a\n\nb" yields only "a"; the empty line between the two line feeds is skipped, and
    // "b" has no line feed after it.
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
        if (end > start) {
            lines.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return lines;
}
