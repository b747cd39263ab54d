#pragma once

#include <windows.h>

#include "win32/UniqueHandle.h"

// Loads a DLL by its full path in the system folder, never through the search path: a copy
// planted beside the program or in the current folder would otherwise run inside it. The
// altered search path has the DLLs it needs in turn looked up beside it, in the system folder.
// Empty when the DLL cannot be loaded.
ModuleHandle LoadSystemLibrary(const char* name);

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
