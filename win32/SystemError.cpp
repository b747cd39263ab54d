#include "win32/SystemError.h"

#include <stdexcept>
#include <vector>

#include "win32/SystemLibrary.h"
#include "win32/UniqueHandle.h"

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

std::string SystemErrorTextOrEmpty(DWORD code)
{
    DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER;
    ModuleHandle networkMessages;
    if (code >= 2100 && code <= 2999) {
        // The network texts live in netmsg.dll; taken from the system folder only, as data.
        networkMessages = LoadSystemLibrary("netmsg.dll", LOAD_LIBRARY_AS_DATAFILE);
        if (networkMessages) {
            flags |= FORMAT_MESSAGE_FROM_HMODULE;
        }
    }
    // FORMAT_MESSAGE_ALLOCATE_BUFFER hands the text out for LocalFree.
    LocalMemory<char*> text;
    const DWORD length = FormatMessageA(flags, networkMessages.Get(), code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                        reinterpret_cast<LPSTR>(text.Receive()), 0, nullptr);
    if (length == 0 || text.Get() == nullptr) {
        return {};
    }
    return std::string(text.Get(), length);
}

std::string LastErrorText()
{
    return SystemErrorText(GetLastError());
}
