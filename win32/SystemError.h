#pragma once

#include <windows.h>

#include <string>

// The system's message text for a Windows error code, as FormatMessageA gives it, with the CR LF
// that ends it. Throws std::runtime_error "Tried to get information about an error but
// FormatMessage failed." when Windows has no text for the code.
std::string SystemErrorText(DWORD code);

// The nothrow twin for programs that report what they can and go on: the text for `code` in
// the neutral language, with the line break that ends it; a network code (2100 to 2999) is
// looked up in netmsg.dll, loaded as data from the system folder only. Empty when Windows has
// no text for the code.
std::string SystemErrorTextOrEmpty(DWORD code);

// SystemErrorText of GetLastError().
std::string LastErrorText();
