#pragma once

#include <windows.h>

#include <string>

// Plain Windows calls for setting up and inspecting the registry around the code under test, so
// that what the code wrote is checked independently of it. Setting up throws std::runtime_error
// when Windows refuses, which fails the test at that point.
//
// `view` chooses the registry view on 64-bit Windows, as the code under test may: 0 is this
// program's own, KEY_WOW64_64KEY the 64-bit one (where Windows Installer keeps its data).
// Elsewhere there is one view only and it changes nothing.

void CreateKey(HKEY root, const std::string& path, REGSAM view = 0);
// Creates name below an existing parent through the parent's handle: Wine refuses whole paths
// longer than about 256 characters, but not long names relative to an open key.
void CreateSubKey(HKEY root, const std::string& parent, const std::string& name, REGSAM view = 0);
// Whether root\\path exists, also when it refuses to be opened.
bool KeyExists(HKEY root, const std::string& path, REGSAM view = 0);

// Stores exactly the given bytes, through the ANSI call; the key is made when missing.
void SetRawValue(HKEY root, const std::string& path, const std::string& name, DWORD type, const std::string& bytes,
                 REGSAM view = 0);
// Stores exactly the given bytes through the UTF-16 call, so string data is kept as given, with
// or without its terminating NUL.
void SetRawValueW(HKEY root, const std::string& path, const std::wstring& name, DWORD type, const std::wstring& text,
                  DWORD byteCount);
// A string with its terminating NUL.
void SetStringValue(HKEY root, const std::string& path, const std::string& name, const std::string& text,
                    DWORD type = REG_SZ);
void SetDwordValue(HKEY root, const std::string& path, const std::string& name, DWORD number);
// Removes one value when it is there.
void DeleteValue(HKEY root, const std::string& path, const std::string& name);

// One value as stored.
struct RawValue {
    LONG status = ERROR_FILE_NOT_FOUND;
    DWORD type = REG_NONE;
    std::string bytes;

    bool Exists() const { return status == ERROR_SUCCESS; }
    // The data of a string value without its terminating NUL.
    std::string Text() const;
    // The data of a four-byte value; 0 for any other size.
    DWORD Number() const;
};
RawValue GetRawValue(HKEY root, const std::string& path, const std::string& name);

// Replaces a key's access-control list (SDDL text), for keys a test must not be able to use.
LONG SetKeySecurity(HKEY root, const std::string& path, const char* sddl);

// Deletes a key with everything below it, first giving back full control to any part of it that
// a test locked.
void DeleteTestTree(HKEY root, const std::string& path, REGSAM view = 0);
