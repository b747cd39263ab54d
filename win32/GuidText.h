#pragma once

#include <string>

// The registry form of a new GUID: 38 characters, braces around 32 upper-case hexadecimal digits
// in groups of 8, 4, 4, 4 and 12. Throws std::runtime_error "Failed to create a GUID." or "Buffer
// wasn't large enough to hold GUID."; gives "" when the text cannot be narrowed.
std::string NewGuidString();
