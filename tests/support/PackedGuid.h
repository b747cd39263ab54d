#pragma once

#include <string>

// The Installer's own spelling of a braced GUID in its key and value names: the first three
// groups reversed digit by digit, each digit pair of the last two swapped, no braces or hyphens.
// {90120000-001C-0409-0000-0000000FF1CE} -> 00002109C10090400000000000F01FEC
// Throws std::invalid_argument for anything but a braced GUID.
std::string PackGuid(const std::string& guid);
