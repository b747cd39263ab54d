/*
 * Tells whether Access is running by listing every process id and checking each process's first
 * module name against MSACCESS.EXE. RunningProcessIds grows its buffer until the whole list fits.
 * IsAccessProcess keeps a placeholder name when a process cannot be opened or read, so such a
 * process never matches.
 */
#include "process/IsAccessRunning.h"

#include <psapi.h>

#include <cstring>

#include "win32/UniqueHandle.h"

std::vector<DWORD> RunningProcessIds(std::size_t initialCapacity)
{
    // A capacity of zero is raised to one so that doubling can grow the buffer.
    std::vector<DWORD> ids(initialCapacity > 0 ? initialCapacity : 1);
    for (;;) {
        const DWORD bytes = static_cast<DWORD>(ids.size() * sizeof(DWORD));
        DWORD returned = 0;
        if (!EnumProcesses(ids.data(), bytes, &returned)) {
            return {};
        }
        // A full array may have cut the list short: try again with room to spare.
        if (returned < bytes) {
            ids.resize(returned / sizeof(DWORD));
            return ids;
        }
        // With 1024 slots completely filled (4096 bytes returned), the next try has 2048 slots.
        ids.resize(ids.size() * 2);
    }
}

bool IsAccessProcess(DWORD id)
{
    char name[MAX_PATH] = "<unknown>";
    const KernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id));
    if (process) {
        HMODULE firstModule = nullptr;
        DWORD needed = 0;
        if (EnumProcessModules(process.Get(), &firstModule, sizeof firstModule, &needed)) {
            GetModuleBaseNameA(process.Get(), firstModule, name, MAX_PATH);
            name[MAX_PATH - 1] = '\0';  // a cut-short name need not end in NUL
        }
    }
    return std::strcmp(name, "MSACCESS.EXE") == 0;
}

bool IsAccessRunning()
{
    for (const DWORD id : RunningProcessIds()) {
        // Id 0 is skipped without being opened.
        if (id != 0 && IsAccessProcess(id)) {
            return true;
        }
    }
    return false;
}
