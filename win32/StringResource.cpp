#include "win32/StringResource.h"

#include <vector>

std::string StringResourceText(HMODULE module, UINT id, std::size_t capacity)
{
    std::vector<char> text(capacity != 0 ? capacity : 256, '\0');
    for (;;) {
        const int length = LoadStringA(module, id, text.data(), static_cast<int>(text.size()));
        if (length <= 0) {
            return {};
        }
        // A text that filled the buffer may have been cut: try again with more room, unless the
        // caller set the room.
        if (capacity != 0 || static_cast<std::size_t>(length) + 1 < text.size() || text.size() >= 65536) {
            return std::string(text.data(), static_cast<std::size_t>(length));
        }
        text.resize(text.size() * 4);
    }
}
