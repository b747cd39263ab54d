#pragma once

#include <windows.h>

#include <string>

// The unlogged registry calls. Each returns the Win32 status unchanged (0 = success) and adds one
// code of its own, 13 (ERROR_INVALID_DATA), for data of the wrong type or shape and for a string
// write without a value. Reads open keys with KEY_READ, writes with KEY_READ | KEY_WRITE, and
// every key opened is closed before the call returns.

// A REG_SZ or REG_EXPAND_SZ value (returned unexpanded) whose data ends in NUL, or is empty.
// Data of more than 4096 bytes gives 234 (ERROR_MORE_DATA). text is assigned only on success.
LONG ReadRegString(HKEY root, const char* key, const char* valueName, std::string& text);

// Writes value as REG_SZ with its terminating NUL. create == 1 creates the missing keys along
// the path; any other value only opens the key. A null value gives 13 and writes nothing.
LONG WriteRegString(HKEY root, const char* key, const char* valueName, const char* value, int create);

// A REG_DWORD of exactly 4 bytes. More data gives 234; another type, or fewer bytes, gives 13.
// number is assigned only on success.
LONG ReadRegDword(HKEY root, const char* key, const char* valueName, DWORD& number);

// Writes a REG_DWORD, always creating the key.
LONG WriteRegDword(HKEY root, const char* key, const char* valueName, DWORD number);

// The value at enumeration index 0 (it may be the default value, named ""). data receives at
// most size bytes; size then holds the bytes stored. A name of 1024 characters or more, or data
// larger than size, gives 234. name is assigned only on success.
LONG ReadFirstRegValue(HKEY root, const char* key, std::string& name, BYTE* data, DWORD& size, DWORD& type);

// Makes sure HKEY_CURRENT_USER\key exists: 0 when it could be opened, else the creation's status.
LONG EnsureUserKey(const char* key);

// Deletes root\key and every key below it, leaves first. Stops at the first key that cannot be
// opened or deleted and returns that status; keys deleted until then stay deleted. A null key
// name, or one that is empty or only backslashes, gives 87 (ERROR_INVALID_PARAMETER): it would
// name the root itself.
LONG DeleteRegTree(HKEY root, const char* key);
