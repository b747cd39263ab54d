#pragma once

#include <windows.h>

#include <string>

// The system's message text for a Windows error code, as FormatMessageA gives it, with the CR LF
// that ends it. Throws std::runtime_error "Tried to get information about an error but
// FormatMessage failed." when Windows has no text for the code.
std::string SystemErrorText(DWORD code);

// SystemErrorText of GetLastError().
std::string LastErrorText();
