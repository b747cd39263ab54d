#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The access mask of one permission word for a registry key ("read", "full", "query_val", ...),
// compared without regard to case; none for a word that is not a registry key's.
std::optional<std::uint32_t> KeyPermissionMask(std::string_view word);
