#pragma once

#include <string>

#include "registry/RegistryAccess.h"

// The Office object library of Office XP and 2003, which Access 2002 and 2003 expect to find
// registered.
struct OfficeTypeLibrary {
    const char* versionKey;   // below HKEY_CLASSES_ROOT, such as "TypeLib\{...}\2.2"
    const char* description;  // the version key's default value
    const char* file;         // mso.dll below the common program files folder
};

// Registers the library by hand when it is not registered yet (its win32 value is empty) and its
// mso.dll is there; an existing registration is never changed.
void RegisterOfficeTypeLibrary(const RegistryAccess& registry, const OfficeTypeLibrary& library);

// Writes the edition's "Ignore DDE Requests": 0 when .mdb files open with the edition's ProgID,
// 1 otherwise.
void SetIgnoreDdeRequests(const RegistryAccess& registry, const std::string& mdbDefault, const std::string& progId,
                          const char* settingsKey);
