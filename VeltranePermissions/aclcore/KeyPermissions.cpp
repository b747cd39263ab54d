#include "aclcore/KeyPermissions.h"

#include <array>
#include <utility>

#include "aclcore/AclText.h"

namespace {

// KEY_READ, KEY_ALL_ACCESS and the single rights of a key, as the platform defines them.
constexpr std::array<std::pair<std::string_view, std::uint32_t>, 12> Words = {{
    {"read", 0x20019},
    {"full", 0xF003F},
    {"query_val", 0x1},
    {"set_val", 0x2},
    {"create_subkey", 0x4},
    {"enum_subkeys", 0x8},
    {"notify", 0x10},
    {"create_link", 0x20},
    {"delete", 0x10000},
    {"write_dacl", 0x40000},
    {"write_owner", 0x80000},
    {"read_access", 0x20000},
}};

}  // namespace

std::optional<std::uint32_t> KeyPermissionMask(std::string_view word)
{
    for (const auto& [name, mask] : Words) {
        if (AclEqualsIgnoreCase(word, name)) {
            return mask;
        }
    }
    return std::nullopt;
}
