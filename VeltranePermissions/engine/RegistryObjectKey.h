#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "win32/RegKey.h"

// Opens the key that an engine object name stands for: puts `name` into its normal form and
// opens the key for reading (adding `extraAccess`, such as ACCESS_SYSTEM_SECURITY, where the key
// grants it), then once more with backup intent through the first handle, which can never create
// a key. `osError` gets the status of the open once the name has a root; a key that does not
// exist sets `notFound` and leaves `key` closed. 0, 20 or 22.
int OpenRegistryObjectKey(std::string& name, RegKey& key, REGSAM extraAccess, std::uint32_t& osError,
                          bool& notFound);

// The key an engine holds open for its object, as a descriptor read borrows it: the handle (none
// before the engine opened it) and the object's name in normal form.
struct OpenObjectKey {
    HKEY key = nullptr;
    std::string normalName;
};
