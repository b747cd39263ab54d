/*
 * Builds paths in the system folder, loads DLLs from there by full path, and narrows the loader's
 * DLL search where Windows allows it.
 */
#include "win32/SystemLibrary.h"

std::string SystemFolderFile(const char* name)
{
    // With a null buffer the call returns the size needed, counting the NUL.
    const UINT size = GetSystemDirectoryA(nullptr, 0);
    if (size == 0) {
        return {};
    }
    std::string folder(size, '\0');
    const UINT length = GetSystemDirectoryA(folder.data(), size);
    // On success the length excludes the NUL; a length of size or more means the path no longer
    // fits the buffer.
    if (length == 0 || length >= size) {
        return {};
    }
    folder.resize(length);
    // A root such as "C:\" already ends in a backslash, so none is added.
    if (folder.back() != '\\') {
        folder += '\\';
    }
    return folder + name;
}

ModuleHandle LoadSystemLibrary(const char* name, DWORD flags)
{
    const std::string path = SystemFolderFile(name);
    if (path.empty()) {
        return ModuleHandle();
    }
    return ModuleHandle(LoadLibraryExA(path.c_str(), nullptr, flags));
}

void RestrictDllSearchToSystemFolder()
{
    // Not declared for the Windows versions the programs still load on.
    constexpr DWORD SearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    using SetDllDirectoryFunction = BOOL(WINAPI*)(LPCSTR);
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const auto setDefault = ProcAddress<SetDefaultDllDirectoriesFunction>(kernel, "SetDefaultDllDirectories");
    // When the export is missing or the call fails, the older SetDllDirectoryA is tried.
    if (setDefault != nullptr && setDefault(SearchSystem32)) {
        return;
    }
    const auto setDirectory = ProcAddress<SetDllDirectoryFunction>(kernel, "SetDllDirectoryA");
    if (setDirectory != nullptr) {
        // An empty string takes the current folder out of the DLL search order.
        setDirectory("");
    }
}
