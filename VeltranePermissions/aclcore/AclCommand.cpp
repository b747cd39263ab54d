/*
 * Holds one engine command's object and entry requests and checks them as they arrive. SetObject
 * and AddACE refuse bad input with result 3, and AddACE keeps the DACL and SACL counts in step
 * with the list. BuildAccessMasks then turns each request's permission words into a mask and
 * splits a both-audit request in two, so it runs after every AddACE and before the entries are
 * used. Messages go through the replaceable output function.
 */
#include "aclcore/AclCommand.h"

#include <cstdio>

#include "aclcore/AclConstants.h"
#include "aclcore/AclText.h"
#include "aclcore/KeyPermissions.h"

// Writes by byte count rather than as a C string, and flushes after every line so nothing waits in
// the buffer.
void PrintLine(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int AclCommand::SetObject(const std::string& name, int type)
{
    // On refusal only the object is reset; computerName keeps whatever it held.
    if (name.empty() || type < 1 || type > 5) {
        objectName.clear();
        objectType = ObjectTypeNone;
        return AclResult::InvalidRequest;
    }
    objectName = name;
    objectType = type;
    computerName.clear();
    return AclResult::Success;
}

int AclCommand::AddACE(const std::string& name, bool isSid, const std::string& permissions, std::uint32_t inheritance,
                       bool inheritanceSpecified, int accessMode, int aclType)
{
    if (name.empty()) {
        OutputMessage("ERROR: AddACE: No trustee specified.");
        return AclResult::InvalidRequest;
    }
    // Allows four flag bits at most. An inheritance that was not given is not checked, since
    // BuildAccessMasks replaces it.
    if (inheritanceSpecified && inheritance > 0xF) {
        OutputMessage("ERROR: AddACE: Invalid inheritance specified.");
        return AclResult::InvalidRequest;
    }
    // DACL requests take grant, set, deny or revoke (1 to 4); SACL requests take revoke or an
    // audit mode, including the both-audit value 11.
    const bool daclMode = aclType == AclTypeDacl && accessMode >= AccessModeGrant && accessMode <= AccessModeRevoke;
    const bool saclMode = aclType == AclTypeSacl &&
                          (accessMode == AccessModeRevoke || accessMode == AccessModeAuditSuccess ||
                           accessMode == AccessModeAuditFailure || accessMode == AccessModeAuditBoth);
    if (!daclMode && !saclMode) {
        OutputMessage("ERROR: AddACE: Invalid access mode for this ACL type specified.");
        return AclResult::InvalidRequest;
    }
    aceList.push_back(
        std::make_unique<CACE>(name, isSid, permissions, inheritance, inheritanceSpecified, accessMode, aclType));
    if (aclType == AclTypeDacl) {
        ++daclAceCount;
    } else {
        ++saclAceCount;
    }
    return AclResult::Success;
}

void AclCommand::OutputMessage(const std::string& text) const
{
    if (output != nullptr) {
        output(text);
    }
}

int AclCommand::BuildAccessMasks()
{
    std::vector<std::unique_ptr<CACE>> successCopies;
    std::vector<std::string> words;
    for (const std::unique_ptr<CACE>& ace : aceList) {
        const bool bothAuditModes = ace->accessMode == AccessModeAuditBoth;
        if (bothAuditModes) {
            ace->accessMode = AccessModeAuditFailure;
        }
        ace->accessMask = 0;
        // Empty permissions give no words and a mask of 0. An empty word, as in "read,,full",
        // matches nothing and fails.
        SplitAtSeparator(ace->permissions, ',', words);
        for (const std::string& word : words) {
            const std::optional<std::uint32_t> mask = KeyPermissionMask(word);
            if (!mask) {
                // Returns at once, so requests handled before this one keep their new masks and
                // modes.
                return AclResult::InvalidPermission;
            }
            // Example: "read,full" gives 0x20019 | 0xF003F = 0xF003F.
            ace->accessMask |= *mask;
        }
        if (!ace->inheritanceSpecified) {
            ace->inheritance = InheritContainer;
        }
        if (ace->accessMode == AccessModeAuditSuccess || ace->accessMode == AccessModeAuditFailure) {
            ace->accessMask &= ~SynchronizeRight;
        }
        if (bothAuditModes) {
            // The copy's trustee has no SID yet; the engine resolves it before it is used.
            auto copy = std::make_unique<CACE>(ace->trustee.name, ace->trustee.isSid, ace->permissions,
                                               ace->inheritance, ace->inheritanceSpecified, AccessModeAuditSuccess,
                                               ace->aclType);
            copy->accessMask = ace->accessMask;
            successCopies.push_back(std::move(copy));
        }
    }
    // Copies are appended only after the loop, because pushing into aceList while iterating it
    // could invalidate the loop's iterators.
    for (std::unique_ptr<CACE>& copy : successCopies) {
        // Each copy is one more entry of its list, so the record count still matches.
        ++saclAceCount;
        aceList.push_back(std::move(copy));
    }
    return AclResult::Success;
}
