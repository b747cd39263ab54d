/*
 * Makes a GUID with CoCreateGuid and turns StringFromGUID2's wide text into a narrow string.
 */
#include "win32/GuidText.h"

#include <windows.h>

#include <objbase.h>

#include <stdexcept>

std::string NewGuidString()
{
    GUID guid = {};
    if (FAILED(CoCreateGuid(&guid))) {
        throw std::runtime_error("Failed to create a GUID.");
    }
    wchar_t wide[256] = {};
    // StringFromGUID2 counts the NUL and returns 0 only when the buffer is too small; 256 is far
    // beyond the 39 needed.
    const int length = StringFromGUID2(guid, wide, 256);
    if (length == 0) {
        throw std::runtime_error("Buffer wasn't large enough to hold GUID.");
    }
    // The text is ASCII by construction; anything else means the conversion failed.
    std::string text;
    for (const wchar_t* unit = wide; *unit != L'\0'; ++unit) {
        if (*unit > 0x7F) {
            return std::string();
        }
        text += static_cast<char>(*unit);
    }
    return text;
}
