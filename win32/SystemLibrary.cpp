#include "win32/SystemLibrary.h"

#include <string>

ModuleHandle LoadSystemLibrary(const char* name)
{
    const UINT size = GetSystemDirectoryA(nullptr, 0);
    if (size == 0) {
        return ModuleHandle();
    }
    std::string folder(size, '\0');
    const UINT length = GetSystemDirectoryA(folder.data(), size);
    if (length == 0 || length >= size) {
        return ModuleHandle();
    }
    folder.resize(length);
    if (folder.back() != '\\') {
        folder += '\\';
    }
    return ModuleHandle(LoadLibraryExA((folder + name).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}
