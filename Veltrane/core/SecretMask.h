#pragma once

#include <string>

// Access takes a database password on its command line ("/pwd secret", any case). Log lines
// carry command lines, so the password is replaced by asterisks before a line is written.
std::string MaskSecrets(const std::string& line);
