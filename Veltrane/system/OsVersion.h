#pragma once

#include <windows.h>

#include "win32/UniqueHandle.h"

// The Windows version flags the launcher acts on, read with GetVersionExA each time one is built
// (so Wine's per-program version setting is honoured from the first object on).
class OsVersion {
public:
    OsVersion();

    bool isVistaOrLater = false;  // major version 6 or more
    bool isWin9x = false;         // platform VER_PLATFORM_WIN32_WINDOWS (95, 98, Me)

    // Starts `file` with `parameters` (may be null) in our own current folder: through the shell
    // from Vista on, so an elevation request in the program's manifest is honoured, and with
    // CreateProcessA before. Returns the new process's id and hands out its handle in `process`;
    // 0 and no handle when nothing could be started or watched.
    DWORD LaunchProcess(const char* file, const char* parameters, KernelHandle& process, int showCommand) const;

private:
    DWORD LaunchThroughShell(const char* file, const char* parameters, KernelHandle& process,
                             int showCommand) const;
    DWORD LaunchDirectly(const char* file, const char* parameters, KernelHandle& process, int showCommand) const;
};
