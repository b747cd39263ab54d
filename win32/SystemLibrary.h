#pragma once

#include <windows.h>

#include <string>

#include "win32/UniqueHandle.h"

// Loads a DLL by its full path in the system folder, never through the search path: a copy
// planted beside the program or in the current folder would otherwise run inside it. The
// altered search path has the DLLs it needs in turn looked up beside it, in the system folder.
// `flags` are LoadLibraryExA's (LOAD_LIBRARY_AS_DATAFILE for a DLL read only for its resources).
// Empty when the DLL cannot be loaded.
ModuleHandle LoadSystemLibrary(const char* name, DWORD flags = LOAD_WITH_ALTERED_SEARCH_PATH);

// Has the loader look for DLLs that a program loads by name in the system folder only, where
// Windows offers that (SetDefaultDllDirectories, looked up at run time), and otherwise at least
// not in the current folder. A program started with administrator rights calls it first thing.
void RestrictDllSearchToSystemFolder();

// The full path of a file in the system folder; empty when the folder cannot be told.
std::string SystemFolderFile(const char* name);

// An export that may be missing, typed as the caller declares it; null when the module is empty
// or lacks the export. Lets a program use newer functions where Windows has them and still load
// where it does not.
template <typename Function>
Function ProcAddress(HMODULE module, const char* name)
{
    if (module == nullptr) {
        return nullptr;
    }
    // Through the generic function pointer type, which any entry point converts to.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}
