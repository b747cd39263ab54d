#pragma once

#include <windows.h>

#include <cstddef>

// True when `path` names an existing file (not a folder).
bool FileExists(const char* path);

// Writes all `size` bytes at the file's position, in pieces a DWORD can count; false as soon as
// one write fails or falls short (GetLastError tells why).
bool WriteAll(HANDLE file, const void* data, std::size_t size);
