#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

// True when a process whose first module is named "MSACCESS.EXE" (exactly) runs.
bool IsAccessRunning();

// True when the first module of process `id` is named "MSACCESS.EXE", letter case included. A
// process we may not open or read counts as not Access.
bool IsAccessProcess(DWORD id);

// The ids of all running processes, however many there are; empty when they cannot be listed.
// `initialCapacity` only sets the first guess.
std::vector<DWORD> RunningProcessIds(std::size_t initialCapacity = 1024);
