/*
 * Holds one object's security descriptor in absolute form for the engine. Read fetches the
 * descriptor, DeleteACEs edits its lists in place, and Write applies new lists, owner and group
 * and stores them with SetNamedSecurityInfoA. For a registry key, Read first tries
 * GetKernelObjectSecurity on an open handle, reusing the engine's key when the names agree, and
 * falls back to GetNamedSecurityInfoA. MakeAbsolute then copies the self-relative result into
 * separately allocated parts held by the owned members. descriptor, dacl, sacl, owner and group
 * are the working pointers, and Write may point dacl or sacl at a caller's list. Each failing step
 * leaves its Win32 status in osError.
 */
#include "engine/CSD.h"

#include "aclcore/AclConstants.h"
#include "aclcore/RegistryObjectName.h"
#include "engine/ProcessPrivileges.h"

namespace {

// The named-security calls get the root word in capitals, which every platform accepts; the
// engine's own messages keep the normal form.
std::string NamedSecurityName(const std::string& name)
{
    return NamedSecurityObjectName(ParseRegistryObjectName(name));
}

// Switches one privilege of the process on, as the engine's own steps do.
bool SwitchOn(const char* privilegeName)
{
    // Read and Write ask again each time they touch the SACL or the owner; a refusal fails that
    // call.
    return ProcessPrivileges::Instance().Set({privilegeName}, true);
}

}  // namespace

LocalMemory<PSECURITY_DESCRIPTOR> ReadKernelObjectSecurity(HANDLE object, SECURITY_INFORMATION flags, DWORD& status)
{
    // Most descriptors fit a small buffer, which spares a separate size probe.
    DWORD needed = 512;
    // At most four tries: 512 bytes first, then the size the system reports. A 700-byte descriptor
    // fails once with needed set to 700 and fits on the second try. Four short buffers in a row
    // end with an empty result and ERROR_INSUFFICIENT_BUFFER.
    for (int attempt = 0; attempt < 4; ++attempt) {
        LocalMemory<PSECURITY_DESCRIPTOR> buffer(LocalAlloc(LPTR, needed));
        if (!buffer) {
            status = ERROR_NOT_ENOUGH_MEMORY;
            return {};
        }
        // size keeps the buffer's length because the call overwrites needed.
        const DWORD size = needed;
        if (GetKernelObjectSecurity(object, flags, buffer.Get(), size, &needed)) {
            status = ERROR_SUCCESS;
            return buffer;
        }
        status = GetLastError();
        // Only a short buffer tells a size to try again with.
        if (status != ERROR_INSUFFICIENT_BUFFER || needed <= size) {
            return {};
        }
    }
    return {};
}

int CSD::Read(const std::string& name, int type, SECURITY_INFORMATION flags)
{
    // An empty name or a zero type is refused before any state changes.
    if (name.empty() || type == 0) {
        return AclResult::InvalidRequest;
    }
    // Stored before any read, so Write can later tell an object read without a descriptor from one
    // never read.
    objectName = name;
    objectType = type;
    securityInfo = flags;
    const bool wantsSacl = (flags & SACL_SECURITY_INFORMATION) != 0;
    // Without the security privilege, a SACL read is refused outright.
    if (wantsSacl && !SwitchOn("SeSecurityPrivilege")) {
        return AclResult::PrivilegeRefused;
    }

    LocalMemory<PSECURITY_DESCRIPTOR> selfRelative;
    if (type == ObjectTypeRegistryKey) {
        // The engine's object is open already; any other key is opened here.
        RegKey ownKey;
        int opened = 0;
        HKEY key = engineKey.key;
        // The engine's key is reused only when both names parse to the same normal name; the read
        // then uses that normal name.
        if (key == nullptr || ParseRegistryObjectName(objectName).normalName != engineKey.normalName) {
            // What the open finds out is the read's own business: a failure leaves the read to
            // the named-security call below.
            std::uint32_t openError = 0;
            bool notFound = false;
            opened = OpenRegistryObjectKey(objectName, ownKey, wantsSacl ? ACCESS_SYSTEM_SECURITY : 0, openError,
                                           notFound);
            key = ownKey.Get();
        } else {
            objectName = engineKey.normalName;
        }
        // A failed open or a null handle skips the kernel read and leaves selfRelative empty.
        if (opened == 0 && key != nullptr) {
            // Any failure but a lack of memory (a handle without the right to read the SACL,
            // say) leaves the read to the named-security call below.
            DWORD status = ERROR_SUCCESS;
            selfRelative = ReadKernelObjectSecurity(key, flags, status);
            if (status == ERROR_NOT_ENOUGH_MEMORY || status == ERROR_OUTOFMEMORY) {
                osError = status;
                return AclResult::AllocationFailed;
            }
        }
    }
    // Reached when the object is not a registry key, no handle could be had, or the kernel read
    // failed.
    if (!selfRelative) {
        const std::string namedObject = NamedSecurityName(objectName);
        const DWORD status = selfRelative.Adopt(
            [&](PSECURITY_DESCRIPTOR* read) {
                return GetNamedSecurityInfoA(namedObject.c_str(), static_cast<SE_OBJECT_TYPE>(type), flags, nullptr,
                                             nullptr, nullptr, nullptr, read);
            },
            StatusIsSuccess);
        // The status of GetNamedSecurityInfoA, kept even on success.
        osError = status;
        if (status != ERROR_SUCCESS) {
            return AclResult::NamedSecurityReadFailed;
        }
    }
    if (!selfRelative) {
        return AclResult::Success;  // the object has no descriptor
    }
    // The self-relative buffer is freed on return, once its parts have been copied out.
    return MakeAbsolute(selfRelative.Get());
}

int CSD::MakeAbsolute(PSECURITY_DESCRIPTOR selfRelative)
{
    DWORD descriptorSize = 0;
    DWORD daclSize = 0;
    DWORD saclSize = 0;
    DWORD ownerSize = 0;
    DWORD groupSize = 0;
    // The first pass, with null buffers, only measures. It must fail with
    // ERROR_INSUFFICIENT_BUFFER; success or any other error means the sizes cannot be relied on.
    if (MakeAbsoluteSD(selfRelative, nullptr, &descriptorSize, nullptr, &daclSize, nullptr, &saclSize, nullptr,
                       &ownerSize, nullptr, &groupSize) ||
        GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
        osError = GetLastError();
        return AclResult::AbsoluteDescriptorFailed;
    }
    // The working pointers are cleared before the Resets free the memory they point into, so a
    // failure below leaves none dangling.
    dacl = nullptr;
    sacl = nullptr;
    owner = nullptr;
    group = nullptr;
    descriptor = nullptr;
    ownedDescriptor.Reset(LocalAlloc(LPTR, descriptorSize));
    // A part absent from the descriptor reports size 0 and stays null.
    ownedDacl.Reset(daclSize > 0 ? static_cast<PACL>(LocalAlloc(LPTR, daclSize)) : nullptr);
    ownedSacl.Reset(saclSize > 0 ? static_cast<PACL>(LocalAlloc(LPTR, saclSize)) : nullptr);
    ownedOwner.Reset(ownerSize > 0 ? LocalAlloc(LPTR, ownerSize) : nullptr);
    ownedGroup.Reset(groupSize > 0 ? LocalAlloc(LPTR, groupSize) : nullptr);
    if (!ownedDescriptor || (daclSize > 0 && !ownedDacl) || (saclSize > 0 && !ownedSacl) ||
        (ownerSize > 0 && !ownedOwner) || (groupSize > 0 && !ownedGroup)) {
        osError = GetLastError();
        return AclResult::AllocationFailed;
    }
    // The second pass fills the buffers, and the result is validated before any working pointer is
    // published.
    if (!MakeAbsoluteSD(selfRelative, ownedDescriptor.Get(), &descriptorSize, ownedDacl.Get(), &daclSize,
                        ownedSacl.Get(), &saclSize, ownedOwner.Get(), &ownerSize, ownedGroup.Get(), &groupSize) ||
        !IsValidSecurityDescriptor(ownedDescriptor.Get())) {
        osError = GetLastError();
        return AclResult::AbsoluteDescriptorFailed;
    }
    descriptor = ownedDescriptor.Get();
    dacl = ownedDacl.Get();
    sacl = ownedSacl.Get();
    owner = ownedOwner.Get();
    group = ownedGroup.Get();
    return AclResult::Success;
}

int CSD::DeleteACEs(int which, bool inherited)
{
    PACL list = nullptr;
    if (which == AclTypeDacl) {
        list = dacl;
    } else if (which == AclTypeSacl) {
        list = sacl;
    } else {
        return AclResult::InvalidRequest;
    }
    // A missing list has nothing to delete.
    if (list == nullptr) {
        return AclResult::Success;
    }
    ACL_SIZE_INFORMATION size = {};
    if (!GetAclInformation(list, &size, sizeof size, AclSizeInformation)) {
        osError = GetLastError();
        return AclResult::AclInformationFailed;
    }
    DWORD count = size.AceCount;
    // index advances only past kept entries, because DeleteAce shifts later entries down. With
    // entries explicit, inherited, explicit and inherited false: the entry at 0 is deleted (count
    // 2), the inherited one now at 0 is kept, the explicit one at 1 is deleted (count 1), and the
    // loop ends.
    for (DWORD index = 0; index < count;) {
        void* entry = nullptr;
        if (!GetAce(list, index, &entry)) {
            osError = GetLastError();
            return AclResult::AclInformationFailed;
        }
        const bool isInherited = (static_cast<ACE_HEADER*>(entry)->AceFlags & INHERITED_ACE) != 0;
        if (isInherited != inherited) {
            ++index;
            continue;
        }
        if (!DeleteAce(list, index)) {
            osError = GetLastError();
            return AclResult::DeleteAceFailed;
        }
        --count;
    }
    return AclResult::Success;
}

int CSD::Write(const std::string& name, int type, SECURITY_INFORMATION flags, PACL newDacl, PACL newSacl,
               PSID newOwner, PSID newGroup)
{
    if (name.empty() || type == 0) {
        return AclResult::InvalidRequest;
    }
    // With no descriptor, an object already read without one gets a fresh empty descriptor, and an
    // object never read is read first.
    if (descriptor == nullptr) {
        if (!objectName.empty() && objectType != 0) {
            ownedDescriptor.Reset(LocalAlloc(LPTR, SECURITY_DESCRIPTOR_MIN_LENGTH));
            if (!ownedDescriptor) {
                osError = GetLastError();
                return AclResult::AllocationFailed;
            }
            if (!InitializeSecurityDescriptor(ownedDescriptor.Get(), SECURITY_DESCRIPTOR_REVISION)) {
                osError = GetLastError();
                return AclResult::InitializeDescriptorFailed;
            }
            descriptor = ownedDescriptor.Get();
        } else if (const int result = Read(name, type, flags); result != 0) {
            return result;
        }
    }
    // Each privilege is asked for only when its part is written; a refusal stops before anything
    // is changed.
    if ((flags & OWNER_SECURITY_INFORMATION) != 0 && !SwitchOn("SeTakeOwnershipPrivilege")) {
        return AclResult::PrivilegeRefused;
    }
    if ((flags & SACL_SECURITY_INFORMATION) != 0 && !SwitchOn("SeSecurityPrivilege")) {
        return AclResult::PrivilegeRefused;
    }
    if ((flags & DACL_SECURITY_INFORMATION) != 0) {
        // present is TRUE and defaulted is FALSE, so the DACL set is exactly newDacl.
        if (!SetSecurityDescriptorDacl(descriptor, TRUE, newDacl, FALSE)) {
            osError = GetLastError();
            return AclResult::SetDaclFailed;
        }
        if (newDacl != dacl) {
            ownedDacl.Reset();  // frees the old list when it was ours; the new one stays the caller's
            dacl = newDacl;
        }
    }
    if ((flags & SACL_SECURITY_INFORMATION) != 0) {
        if (!SetSecurityDescriptorSacl(descriptor, TRUE, newSacl, FALSE)) {
            osError = GetLastError();
            return AclResult::SetSaclFailed;
        }
        if (newSacl != sacl) {
            ownedSacl.Reset();
            sacl = newSacl;
        }
    }
    if ((flags & OWNER_SECURITY_INFORMATION) != 0 && !SetSecurityDescriptorOwner(descriptor, newOwner, FALSE)) {
        osError = GetLastError();
        return AclResult::SetOwnerFailed;
    }
    if ((flags & GROUP_SECURITY_INFORMATION) != 0 && !SetSecurityDescriptorGroup(descriptor, newGroup, FALSE)) {
        osError = GetLastError();
        return AclResult::SetGroupFailed;
    }
    // The assembled descriptor must be valid before anything is stored.
    if (!IsValidSecurityDescriptor(descriptor)) {
        osError = GetLastError();
        return AclResult::InvalidDescriptor;
    }
    // The object gets the passed parts by its capitalised named-security name; the flags decide
    // which parts the system applies.
    const DWORD status = SetNamedSecurityInfoA(const_cast<char*>(NamedSecurityName(objectName).c_str()),
                                               static_cast<SE_OBJECT_TYPE>(type), flags, newOwner, newGroup, newDacl,
                                               newSacl);
    // On failure osError holds the status from SetNamedSecurityInfoA; on success it is reset to 0.
    osError = status;
    return status == ERROR_SUCCESS ? AclResult::Success : AclResult::NamedSecurityWriteFailed;
}
