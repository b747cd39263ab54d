#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Appends to list the pieces of text between runs of delimiter characters, each without its
// trailing blanks (a piece of blanks only stays, empty), and returns how many it appended. The
// list is not cleared. Both programs cut registry key paths ("\") and lines with it.
std::size_t Split(std::string_view text, std::string_view delimiters, std::vector<std::string>& list);
