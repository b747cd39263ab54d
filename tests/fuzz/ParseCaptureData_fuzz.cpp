// Feeds capture-file bytes to RegistryValueSet::ParseCaptureData. The first input byte chooses
// how the rest is used: as the file's bytes as they stand (odd sizes, foreign data), or as the
// deciphered text, enciphered here first so the fuzzer can reach the line parser.
//
// Checks: no crash or read past the data (the data sits in a buffer of exactly its size), a size
// that cannot be a capture file changes nothing, and every value that changed is explained by a
// complete, well-formed line of the deciphered text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/CaptureFileCipher.h"
#include "core/CaptureFileFormat.h"
#include "core/RegistryValueSet.h"

namespace {

RegistryValueSet MakeSet()
{
    RegistryValueSet set(true);
    set.values.emplace_back(RegistryRoot::Users, "a", "");
    set.values.emplace_back(RegistryRoot::Users, "a", "n");
    set.values.emplace_back(RegistryRoot::Users, "a\\n", "");
    set.values.emplace_back(RegistryRoot::CurrentUser, "k\\l", "v");
    set.values.emplace_back(RegistryRoot::ClassesRoot, ".mdb", "");
    set.values.emplace_back(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Office\\Common", "LastAccessInstall");
    return set;
}

bool SameData(const RegistryValue& a, const RegistryValue& b)
{
    return a.hasValue == b.hasValue && a.type == b.type && a.number == b.number && a.text == b.text;
}

std::string PathOf(const RegistryValue& value)
{
    std::string path = RootKeyPrefix(value.root) + "\\" + value.key;
    if (!value.valueName.empty()) {
        path += "\\" + value.valueName;
    }
    return path;
}

// Some complete line of the text names this value and carries exactly its new data.
bool ExplainedByALine(const RegistryValue& value, std::string_view text)
{
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t tab = line.find('\t');
        const std::size_t equals = tab == std::string_view::npos ? tab : line.find('=', tab + 1);
        const std::size_t tab2 = equals == std::string_view::npos ? equals : line.find('\t', equals + 1);
        if (tab2 == std::string_view::npos) {
            continue;
        }
        std::string path(line.substr(0, tab));
        const std::string_view name = line.substr(tab + 1, equals - tab - 1);
        if (!name.empty()) {
            path += "\\";
            path += name;
        }
        if (path != PathOf(value)) {
            continue;
        }
        const std::string_view word = line.substr(equals + 1, tab2 - equals - 1);
        const std::string_view data = line.substr(tab2 + 1);
        if (word == "REG_SZ" && value.type == RegistryValue::TypeString && data == value.text) {
            return true;
        }
        if (word == "REG_DWORD" && value.type == RegistryValue::TypeDword && !data.empty() && data.size() <= 10 &&
            data.find_first_not_of("0123456789") == std::string_view::npos &&
            std::strtoull(std::string(data).c_str(), nullptr, 10) == value.number) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const bool asText = (data[0] & 1) != 0;
    std::vector<std::uint8_t> file;
    if (asText) {
        file = EncipherCaptureText(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    } else {
        file.assign(data + 1, data + size);
    }

    // A heap block of exactly the data's size, so any read past it is caught.
    const std::size_t count = file.size();
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[count == 0 ? 1 : count]);
    std::copy(file.begin(), file.end(), bytes.get());

    RegistryValueSet set = MakeSet();
    const RegistryValueSet before = MakeSet();
    const bool applied = set.ParseCaptureData(count, bytes.get());
    if (applied != IsCaptureFileSize(count)) {
        std::abort();
    }

    // ParseCaptureData deciphered the bytes in place: what it read is the text left after padding.
    const std::string_view text = applied ? UnpadCaptureText(bytes.get(), count) : std::string_view();
    for (std::size_t i = 0; i < set.values.size(); ++i) {
        if (SameData(set.values[i], before.values[i])) {
            continue;
        }
        if (!applied || !ExplainedByALine(set.values[i], text)) {
            std::abort();
        }
    }
    return 0;
}
