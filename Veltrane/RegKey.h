#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Owns one open registry key and closes it when it goes; move-only, so a key is closed once.
class RegKey {
public:
    RegKey() = default;
    ~RegKey();
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    RegKey(RegKey&& other) noexcept;
    RegKey& operator=(RegKey&& other) noexcept;

    // RegOpenKeyExA of root\path; any key held before is closed first. Returns the Win32 status.
    LONG Open(HKEY root, const char* path, REGSAM access);
    // RegCreateKeyExA of root\path: non-volatile, no class, default security; creates every
    // missing key along the path. Returns the Win32 status.
    LONG Create(HKEY root, const char* path, REGSAM access);

    // Reads a value with a buffer sized from the value itself, asking again when it grew between
    // the size query and the read. data holds exactly the bytes stored.
    LONG QueryValue(const char* valueName, DWORD& type, std::vector<BYTE>& data) const;

    HKEY Get() const { return key; }
    bool IsOpen() const { return key != nullptr; }
    void Close();

private:
    HKEY key = nullptr;
};
