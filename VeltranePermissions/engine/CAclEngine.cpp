/*
 * Carries one parsed ACL command out on one registry key. Run calls PrepareRun, which checks the
 * system version, switches on the backup and restore privileges (plus the security privilege when
 * needed), resolves SIDs, builds access masks and opens the key. When the command adds entries or
 * clears a list and the key exists, Run then walks the key with ProcessObject. Any nonzero result
 * is thrown as AclFailure and becomes the final message and return code. ProcessObject reads the
 * descriptor through CSD, deletes explicit entries from cleared lists, merges the requested
 * entries with SetEntriesInAclA and writes the lists back. lastOsError is overwritten by the open,
 * read, merge and write steps, and it feeds the final message.
 */
#include "engine/CAclEngine.h"

#include <aclapi.h>

#include <memory>
#include <vector>

#include "aclcore/AclConstants.h"
#include "engine/AclFailure.h"
#include "engine/CSD.h"
#include "engine/ProcessPrivileges.h"
#include "win32/StringResource.h"
#include "win32/SystemError.h"

namespace {

// The destructor switches all four off, whether or not this run switched each one on.
const char* const EngineReleasedPrivileges[] = {"SeBackupPrivilege", "SeRestorePrivilege", "SeSecurityPrivilege",
                                                "SeTakeOwnershipPrivilege"};

}  // namespace

CAclEngine::~CAclEngine()
{
    objectKey.Close();
    ProcessPrivileges::Instance().Set({EngineReleasedPrivileges[0], EngineReleasedPrivileges[1],
                                       EngineReleasedPrivileges[2], EngineReleasedPrivileges[3]},
                                      false);
}

SECURITY_INFORMATION CAclEngine::SecurityInfoFlags() const
{
    SECURITY_INFORMATION flags = 0;
    // Example: ActionAce alone, with two DACL entries and no SACL entries, gives
    // DACL_SECURITY_INFORMATION only. ActionClearSacl adds the SACL flag even with no entries.
    // Owner and group flags are never produced here.
    if (((actions & ActionAce) != 0 && daclAceCount > 0) || (actions & ActionClearDacl) != 0) {
        flags |= DACL_SECURITY_INFORMATION;
    }
    if (((actions & ActionAce) != 0 && saclAceCount > 0) || (actions & ActionClearSacl) != 0) {
        flags |= SACL_SECURITY_INFORMATION;
    }
    return flags;
}

int CAclEngine::Run()
{
    try {
        // Nonzero results are thrown so that both failure paths share the one message in the
        // handler.
        if (const int result = PrepareRun(); result != 0) {
            throw AclFailure{result};
        }
        // A missing key, or a command that changes no list, skips the walk and still ends in
        // success.
        if ((actions & (ActionAce | ActionClearDacl | ActionClearSacl)) != 0 && !objectNotFound) {
            if (const int result = WalkRegistryKey(objectName, &CAclEngine::ProcessObject); result != 0) {
                throw AclFailure{result};
            }
        }
        OutputMessage("\nAclEngine finished successfully.");
        return AclResult::Success;
    } catch (const AclFailure& failure) {
        std::string message = "\nAclEngine finished with error(s): ";
        // The result code doubles as a string resource id; a code without a string adds no
        // explanation line.
        const std::string explanation = StringResourceText(resourceModule, static_cast<UINT>(failure.code));
        if (!explanation.empty()) {
            message += "\nAclEngine error message: " + explanation;
        }
        // This is whatever status the last open, read, merge or write left, and 0 when none
        // failed.
        if (lastOsError != 0) {
            message += "\nOperating system error message: " + GetOsErrorText(lastOsError);
        }
        OutputMessage(message);
        return failure.code;
    }
}

int CAclEngine::PrepareRun()
{
    if (objectName.empty()) {
        return AclResult::NoObjectName;
    }
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    // An unknown version is only reported, and the run goes on.
    if (!GetVersionExA(&version)) {
        OutputMessage("INFO: The version of your operating system could not be determined. AclEngine may not work "
                      "correctly.");
    } else if (version.dwPlatformId != VER_PLATFORM_WIN32_NT || version.dwMajorVersion <= 4) {
        OutputMessage("ERROR: AclEngine works only on NT based operating systems newer than NT4.");
        return AclResult::NotNtFiveOrLater;
    }
    // The SACL's privilege comes along at once when the command will need it; one refusal among
    // them sends each back to be asked for alone, the SACL's by the read that needs it.
    const bool readsSacl = (SecurityInfoFlags() & SACL_SECURITY_INFORMATION) != 0;
    ProcessPrivileges& privileges = ProcessPrivileges::Instance();
    const bool together = readsSacl
                              ? privileges.Set({"SeBackupPrivilege", "SeRestorePrivilege", "SeSecurityPrivilege"}, true)
                              : privileges.Set({"SeBackupPrivilege", "SeRestorePrivilege"}, true);
    // Refusals here never fail the run: each is reported and the run continues.
    if (!together) {
        if (SetPrivilege("SeBackupPrivilege", true) != 0) {
            OutputMessage("INFO: Privilege 'Back up files and directories' could not be enabled. This can probably "
                          "be ignored.");
        }
        if (SetPrivilege("SeRestorePrivilege", true) != 0) {
            OutputMessage("INFO: Privilege 'Restore files and directories' could not be enabled. This can probably "
                          "be ignored.");
        }
    }
    // Every trustee must have its SID before the masks are built, because building them can add
    // entries.
    for (const std::unique_ptr<CACE>& ace : aceList) {
        if (ace->trustee.ResolveSid() != 0) {
            return AclResult::SidConversionFailed;
        }
    }
    if (ownerTrustee.ResolveSid() != 0 || groupTrustee.ResolveSid() != 0) {
        return AclResult::SidConversionFailed;
    }
    if (const int result = BuildAccessMasks(); result != 0) {
        return result;
    }
    // A request for both audit modes was split in two; the new half needs its SID too.
    for (const std::unique_ptr<CACE>& ace : aceList) {
        if (ace->trustee.sid.empty() && ace->trustee.ResolveSid() != 0) {
            return AclResult::SidConversionFailed;
        }
    }
    // Kept open for the walk and the read: with the right to read the SACL when that is wanted.
    return OpenRegistryKey(objectName, objectKey, readsSacl ? ACCESS_SYSTEM_SECURITY : 0);
}

int CAclEngine::SetPrivilege(const char* privilegeName, bool on)
{
    // Turns the helper's bool into the engine's result codes.
    return ProcessPrivileges::Instance().Set({privilegeName}, on) ? AclResult::Success : AclResult::PrivilegeRefused;
}

int CAclEngine::OpenRegistryKey(std::string& name, RegKey& key, REGSAM extraAccess)
{
    // Passes in the engine's own lastOsError and objectNotFound, so every open updates both.
    return OpenRegistryObjectKey(name, key, extraAccess, lastOsError, objectNotFound);
}

int CAclEngine::WalkRegistryKey(std::string& name, int (CAclEngine::*action)(const std::string&))
{
    // The preparation opened this very key moments ago; any other is opened here.
    if (!objectKey.IsOpen() || name != objectName) {
        const REGSAM extra = (SecurityInfoFlags() & SACL_SECURITY_INFORMATION) != 0 ? ACCESS_SYSTEM_SECURITY : 0;
        if (const int result = OpenRegistryKey(name, objectKey, extra); result != 0) {
            return result;
        }
    }
    // Calls the member function passed in, which Run passes as ProcessObject.
    const int result = (this->*action)(name);
    // Without recursion nothing below the key is visited.
    objectKey.Close();
    return result;
}

int CAclEngine::ProcessObject(const std::string& name)
{
    OutputMessage("INFO: Processing ACL of: <" + name + ">");
    const SECURITY_INFORMATION flags = SecurityInfoFlags();
    // CSD borrows the open key and its name through the engine's OpenObjectKey conversion, so
    // reading the same key needs no second open.
    CSD sd(*this);
    if (const int result = ReadDescriptor(name, flags, sd); result != 0) {
        return result;
    }
    if (const int result = ClearExplicitEntries(sd); result != 0) {
        return result;
    }
    // Both lists are owned here and freed on return, after the write has used them.
    LocalMemory<PACL> newDacl;
    LocalMemory<PACL> newSacl;
    if ((actions & ActionAce) != 0) {
        if (const int result = MergeRequestedEntries(sd, newDacl, newSacl); result != 0) {
            return result;
        }
    }
    // With no list to change, the descriptor has been read but nothing is written.
    if (flags == 0) {
        return AclResult::Success;
    }
    return WriteDescriptor(name, flags, sd, newDacl.Get(), newSacl.Get());
}

int CAclEngine::ReadDescriptor(const std::string& name, SECURITY_INFORMATION flags, CSD& sd)
{
    const int result = sd.Read(name, objectType, flags);
    // Copied even on success, so an earlier error is cleared.
    lastOsError = sd.osError;
    if (result != 0) {
        OutputMessage("ERROR: Reading the SD from <" + name + "> failed with: " + GetOsErrorText(sd.osError));
    }
    return result;
}

int CAclEngine::ClearExplicitEntries(CSD& sd)
{
    if ((actions & ActionClearDacl) != 0) {
        // false deletes only explicit entries; inherited ones stay.
        if (const int result = sd.DeleteACEs(AclTypeDacl, false); result != 0) {
            return result;
        }
    }
    if ((actions & ActionClearSacl) != 0) {
        if (const int result = sd.DeleteACEs(AclTypeSacl, false); result != 0) {
            return result;
        }
    }
    return AclResult::Success;
}

int CAclEngine::MergeRequestedEntries(const CSD& sd, LocalMemory<PACL>& newDacl, LocalMemory<PACL>& newSacl)
{
    std::vector<EXPLICIT_ACCESS_A> daclRecords;
    std::vector<EXPLICIT_ACCESS_A> saclRecords;
    try {
        // A failed reservation becomes a result code instead of an exception.
        daclRecords.reserve(static_cast<std::size_t>(daclAceCount));
        saclRecords.reserve(static_cast<std::size_t>(saclAceCount));
    } catch (const std::bad_alloc&) {
        return AclResult::AllocationFailed;
    }
    for (const std::unique_ptr<CACE>& ace : aceList) {
        EXPLICIT_ACCESS_A record = {};
        record.grfAccessPermissions = ace->accessMask;
        record.grfAccessMode = static_cast<ACCESS_MODE>(ace->accessMode);
        record.grfInheritance = ace->inheritance;
        record.Trustee.pMultipleTrustee = nullptr;
        record.Trustee.MultipleTrusteeOperation = NO_MULTIPLE_TRUSTEE;
        record.Trustee.TrusteeForm = TRUSTEE_IS_SID;
        record.Trustee.TrusteeType = TRUSTEE_IS_UNKNOWN;
        // Points into the trustee's SID storage, which lives as long as aceList; SetEntriesInAclA
        // reads it before this function returns.
        record.Trustee.ptstrName = static_cast<LPSTR>(ace->trustee.SidData());
        (ace->aclType == AclTypeDacl ? daclRecords : saclRecords).push_back(record);
    }
    // Each entry went to the list its aclType names. These sorted counts must match the counts the
    // SecurityInfoFlags decision was based on; otherwise nothing is merged.
    if (static_cast<int>(daclRecords.size()) != daclAceCount || static_cast<int>(saclRecords.size()) != saclAceCount) {
        return AclResult::RecordCountMismatch;
    }
    // Returns the Win32 status of SetEntriesInAclA, which builds a new list from the old list read
    // from the descriptor plus these records.
    const auto merge = [](std::vector<EXPLICIT_ACCESS_A>& records, PACL old, LocalMemory<PACL>& merged) {
        return merged.Adopt(
            [&](PACL* made) { return SetEntriesInAclA(static_cast<ULONG>(records.size()), records.data(), old, made); },
            StatusIsSuccess);
    };
    // The DACL is merged first, and its failure stops before the SACL. Both lists are merged even
    // when only one of them is written.
    DWORD status = merge(daclRecords, sd.dacl, newDacl);
    lastOsError = status;
    if (status != ERROR_SUCCESS) {
        return AclResult::SetEntriesFailed;
    }
    status = merge(saclRecords, sd.sacl, newSacl);
    lastOsError = status;
    if (status != ERROR_SUCCESS) {
        return AclResult::SetEntriesFailed;
    }
    return AclResult::Success;
}

int CAclEngine::WriteDescriptor(const std::string& name, SECURITY_INFORMATION flags, CSD& sd, PACL newDacl,
                                PACL newSacl)
{
    // Clearing alone writes the cleared lists; an absent new list must never become a null DACL.
    PACL writtenDacl = (actions & ActionAce) != 0 ? newDacl : sd.dacl;
    PACL writtenSacl = (actions & ActionAce) != 0 ? newSacl : sd.sacl;
    const int result = sd.Write(name, objectType, flags, writtenDacl, writtenSacl, ownerTrustee.SidData(),
                                groupTrustee.SidData());
    lastOsError = sd.osError;
    // A key this account may not change is reported and passed over.
    if (result != 0 && lastOsError == ERROR_ACCESS_DENIED) {
        OutputMessage("ERROR: Writing SD to <" + name + "> failed with: " + GetOsErrorText(lastOsError));
        lastOsError = 0;
        // Returning success lets Run finish with its success message.
        return AclResult::Success;
    }
    return result;
}

std::string CAclEngine::GetOsErrorText(DWORD code)
{
    if (code == 0) {
        // 0 selects the status kept from the last step, or the thread's last error when none was
        // kept.
        code = lastOsError != 0 ? lastOsError : GetLastError();
    }
    return SystemErrorTextOrEmpty(code);
}
