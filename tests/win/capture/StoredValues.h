#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// Registry and file access for the tests, straight through the Windows calls, so what the code
// under test wrote is checked independently of it.

struct StoredValue {
    bool exists = false;
    DWORD type = REG_NONE;
    std::string data;  // the bytes as stored

    // The data of a string value without its terminating NUL.
    std::string Text() const;
    DWORD Number() const;
};

StoredValue ReadStored(HKEY root, const std::string& key, const std::string& name);
void StoreString(HKEY root, const std::string& key, const std::string& name, const std::string& text,
                 DWORD type = REG_SZ);
void StoreDword(HKEY root, const std::string& key, const std::string& name, DWORD number);
void StoreRaw(HKEY root, const std::string& key, const std::string& name, DWORD type, const std::string& bytes);
void DeleteStored(HKEY root, const std::string& key, const std::string& name);
void DeleteKeyTree(HKEY root, const std::string& key);

bool FileExists(const std::string& path);
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
void RemoveFile(const std::string& path);

// The capture file's text, deciphered with the build's key.
std::string DecipheredCaptureText(const std::string& path);
