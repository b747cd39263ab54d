#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

// The text of string resource `id` of `module`, as LoadStringA gives it; empty when there is
// none. With a `capacity` (characters, the terminator included) the text is cut to fit it;
// without one the buffer grows until the whole text fits. Never throws but for want of memory.
std::string StringResourceText(HMODULE module, UINT id, std::size_t capacity = 0);
