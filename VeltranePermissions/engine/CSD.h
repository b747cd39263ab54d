#pragma once

#include <windows.h>

#include <aclapi.h>

#include <string>
#include <utility>

#include "engine/RegistryObjectKey.h"
#include "win32/UniqueHandle.h"

// The descriptor of an open kernel object (a registry key) in self-relative form. A buffer that
// is too short is made as large as the system asks for; any other failure, such as a handle
// without the right to read the SACL, gives nothing, and `status` tells why
// (ERROR_NOT_ENOUGH_MEMORY when no buffer could be had).
LocalMemory<PSECURITY_DESCRIPTOR> ReadKernelObjectSecurity(HANDLE object, SECURITY_INFORMATION flags, DWORD& status);

// The security descriptor of one object while it is changed, in absolute form. Owns the parts it
// allocated; the lists handed to Write stay their caller's.
class CSD {
public:
    // `engineKey` is the key the engine holds open for its object: a read of that object uses
    // it, a read of any other opens its own.
    explicit CSD(OpenObjectKey engineKey) : engineKey(std::move(engineKey)) {}
    virtual ~CSD() = default;
    CSD(const CSD&) = delete;
    CSD& operator=(const CSD&) = delete;

    // Reads the parts named by `flags`: 0, or 3, 5, 12, 27, 46.
    int Read(const std::string& name, int type, SECURITY_INFORMATION flags);
    // Deletes the inherited or the explicit entries of the DACL (which 1) or SACL (which 2).
    int DeleteACEs(int which, bool inherited);
    // Writes the parts named by `flags` to the object: 0, or 3, 12, 25, 38 to 42, 45, 46.
    int Write(const std::string& name, int type, SECURITY_INFORMATION flags, PACL newDacl, PACL newSacl,
              PSID newOwner, PSID newGroup);

    PACL dacl = nullptr;
    PACL sacl = nullptr;
    PSID owner = nullptr;
    PSID group = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    DWORD osError = 0;
    std::string objectName;
    int objectType = 0;
    SECURITY_INFORMATION securityInfo = 0;

private:
    int MakeAbsolute(PSECURITY_DESCRIPTOR selfRelative);

    OpenObjectKey engineKey;
    // What this object allocated; a part is owned when its pointer is the one held here.
    LocalMemory<PSECURITY_DESCRIPTOR> ownedDescriptor;
    LocalMemory<PACL> ownedDacl;
    LocalMemory<PACL> ownedSacl;
    LocalMemory<PSID> ownedOwner;
    LocalMemory<PSID> ownedGroup;
};
