#pragma once

#include <string>

// The database file named in an Access command line, lower-cased: the text from the nearest
// double quote before the first known extension (or from the first non-blank character) up to
// and including that extension. The extensions are tried in a fixed order and the first one
// found wins. "" when none is found, and on any failure.
std::string ExtractDatabasePath(const std::string& commandLine) noexcept;
