#pragma once

#include <windows.h>

#include <string>

#include "RawRegistry.h"

// Setting up this suite's Wine prefix. The preparation steps write class and machine keys that
// belong to Windows and Office, so every change below first makes sure the run has a prefix of
// its own (RequireThrowawayPrefix), and throws before touching anything otherwise.

void SetText(HKEY root, const std::string& key, const std::string& name, const std::string& text);
void SetNumber(HKEY root, const std::string& key, const std::string& name, DWORD number);
void DeleteTree(HKEY root, const std::string& key);
// The value's text or number as text; "<none>" when it is missing or of another type.
std::string ReadText(HKEY root, const std::string& key, const std::string& name);
std::string ReadNumber(HKEY root, const std::string& key, const std::string& name);

// Makes the folder and every missing folder above it (anywhere on the prefix's drive C:).
void MakeFolders(const std::string& folder);
// Makes (or replaces) a file with a few bytes in it, making its folder first.
void MakeFile(const std::string& path);

// The Access object library's type library identity.
extern const GUID ObjectLibraryGuid;
extern const char* const ObjectLibraryKey;  // "TypeLib\{4AFFC9A0-...}" below HKEY_CLASSES_ROOT
// Writes a small type library with the object library's GUID and the given version.
void MakeObjectLibrary(const std::string& path, WORD major, WORD minor);
