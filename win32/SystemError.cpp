#include "win32/SystemError.h"

#include <stdexcept>
#include <vector>

std::string SystemErrorText(DWORD code)
{
    std::vector<char> buffer(4096, '\0');
    // Without FORMAT_MESSAGE_IGNORE_INSERTS a text with "%1" in it would read arguments that
    // are not there.
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        buffer.data(), static_cast<DWORD>(buffer.size()), nullptr);
    if (length == 0) {
        throw std::runtime_error("Tried to get information about an error but FormatMessage failed.");
    }
    return std::string(buffer.data(), length);
}

std::string LastErrorText()
{
    return SystemErrorText(GetLastError());
}
