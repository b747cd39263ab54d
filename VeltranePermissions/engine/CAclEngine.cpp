#include "engine/CAclEngine.h"

#include <aclapi.h>

#include <memory>
#include <vector>

#include "aclcore/AclConstants.h"
#include "aclcore/RegistryObjectName.h"
#include "engine/AclFailure.h"
#include "engine/CSD.h"
#include "engine/ProcessPrivileges.h"
#include "win32/RegistryRootHandle.h"
#include "win32/SystemLibrary.h"

namespace {

const char* const EngineReleasedPrivileges[] = {"SeBackupPrivilege", "SeRestorePrivilege", "SeSecurityPrivilege",
                                                "SeTakeOwnershipPrivilege"};

// The text of the program's string resource `id`, however long; empty when there is none.
std::string StringResource(HMODULE module, int id)
{
    std::vector<char> text(256, '\0');
    for (;;) {
        const int length = LoadStringA(module, static_cast<UINT>(id), text.data(), static_cast<int>(text.size()));
        if (length <= 0) {
            return {};
        }
        // A text that filled the buffer may have been cut: try again with more room.
        if (static_cast<std::size_t>(length) + 1 < text.size() || text.size() >= 65536) {
            return std::string(text.data(), static_cast<std::size_t>(length));
        }
        text.resize(text.size() * 4);
    }
}

}  // namespace

LONG OpenSameKeyWithBackupIntent(HKEY openKey, REGSAM access, RegistryKeyHandle& result)
{
    DWORD disposition = 0;
    HKEY opened = nullptr;
    const LONG status =
        RegCreateKeyExA(openKey, "", 0, nullptr, REG_OPTION_BACKUP_RESTORE, access, nullptr, &opened, &disposition);
    result.Reset(status == ERROR_SUCCESS ? opened : nullptr);
    return status;
}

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
        if (const int result = PrepareRun(); result != 0) {
            throw AclFailure{result};
        }
        if ((actions & (ActionAce | ActionClearDacl | ActionClearSacl)) != 0 && !objectNotFound) {
            if (const int result = WalkRegistryKey(objectName, &CAclEngine::ProcessObject); result != 0) {
                throw AclFailure{result};
            }
        }
        OutputMessage("\nAclEngine finished successfully.");
        return AclResult::Success;
    } catch (const AclFailure& failure) {
        std::string message = "\nAclEngine finished with error(s): ";
        const std::string explanation = StringResource(resourceModule, failure.code);
        if (!explanation.empty()) {
            message += "\nAclEngine error message: " + explanation;
        }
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
        if (!ace->trustee.sid && ace->trustee.ResolveSid() != 0) {
            return AclResult::SidConversionFailed;
        }
    }
    // Kept open for the walk and the read: with the right to read the SACL when that is wanted.
    return OpenRegistryKey(objectName, objectKey, readsSacl ? ACCESS_SYSTEM_SECURITY : 0);
}

int CAclEngine::SetPrivilege(const char* privilegeName, bool on)
{
    return ProcessPrivileges::Instance().Set({privilegeName}, on) ? AclResult::Success : AclResult::PrivilegeRefused;
}

int CAclEngine::OpenRegistryKey(std::string& name, RegistryKeyHandle& key, REGSAM extraAccess)
{
    key.Close();
    const RegistryObjectName parsed = ParseRegistryObjectName(name);
    name = parsed.normalName;
    if (!parsed.root) {
        return AclResult::NotARootWord;
    }
    const HKEY root = RegistryRootHandle(*parsed.root);
    RegistryKeyHandle first;
    REGSAM access = KEY_READ | extraAccess;
    LONG status = RegOpenKeyExA(root, parsed.subkeyPath.c_str(), 0, access, first.Receive());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND && access != KEY_READ) {
        // Whether the key can be read at all is what counts, not the extra right.
        first.Release();
        access = KEY_READ;
        status = RegOpenKeyExA(root, parsed.subkeyPath.c_str(), 0, access, first.Receive());
    }
    lastOsError = static_cast<DWORD>(status);
    if (status != ERROR_SUCCESS) {
        first.Release();  // nothing was opened
        if (status == ERROR_FILE_NOT_FOUND) {
            objectNotFound = true;
            return AclResult::Success;
        }
        return AclResult::KeyOpenFailed;
    }
    RegistryKeyHandle backup;
    if (OpenSameKeyWithBackupIntent(first.Get(), access, backup) != ERROR_SUCCESS) {
        key = std::move(first);
        return AclResult::Success;
    }
    key = std::move(backup);
    return AclResult::Success;
}

int CAclEngine::WalkRegistryKey(std::string& name, int (CAclEngine::*action)(const std::string&))
{
    // The preparation opened this very key moments ago; any other is opened here.
    if (!objectKey || name != objectName) {
        const REGSAM extra = (SecurityInfoFlags() & SACL_SECURITY_INFORMATION) != 0 ? ACCESS_SYSTEM_SECURITY : 0;
        if (const int result = OpenRegistryKey(name, objectKey, extra); result != 0) {
            return result;
        }
    }
    const int result = (this->*action)(name);
    // Without recursion nothing below the key is visited.
    objectKey.Close();
    return result;
}

int CAclEngine::ProcessObject(const std::string& name)
{
    OutputMessage("INFO: Processing ACL of: <" + name + ">");
    const SECURITY_INFORMATION flags = SecurityInfoFlags();

    CSD sd(*this);
    const int readResult = sd.Read(name, objectType, flags);
    lastOsError = sd.osError;
    if (readResult != 0) {
        OutputMessage("ERROR: Reading the SD from <" + name + "> failed with: " + GetOsErrorText(sd.osError));
        return readResult;
    }
    if ((actions & ActionClearDacl) != 0) {
        if (const int result = sd.DeleteACEs(AclTypeDacl, false); result != 0) {
            return result;
        }
    }
    if ((actions & ActionClearSacl) != 0) {
        if (const int result = sd.DeleteACEs(AclTypeSacl, false); result != 0) {
            return result;
        }
    }

    LocalMemory<PACL> newDacl;
    LocalMemory<PACL> newSacl;
    if ((actions & ActionAce) != 0) {
        std::vector<EXPLICIT_ACCESS_A> daclRecords;
        std::vector<EXPLICIT_ACCESS_A> saclRecords;
        try {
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
            record.Trustee.ptstrName = static_cast<LPSTR>(ace->trustee.sid.get());
            (ace->aclType == AclTypeDacl ? daclRecords : saclRecords).push_back(record);
        }
        if (static_cast<int>(daclRecords.size()) != daclAceCount ||
            static_cast<int>(saclRecords.size()) != saclAceCount) {
            return AclResult::RecordCountMismatch;
        }
        DWORD status = SetEntriesInAclA(static_cast<ULONG>(daclRecords.size()), daclRecords.data(), sd.dacl,
                                        newDacl.Receive());
        lastOsError = status;
        if (status != ERROR_SUCCESS) {
            return AclResult::SetEntriesFailed;
        }
        status = SetEntriesInAclA(static_cast<ULONG>(saclRecords.size()), saclRecords.data(), sd.sacl,
                                  newSacl.Receive());
        lastOsError = status;
        if (status != ERROR_SUCCESS) {
            return AclResult::SetEntriesFailed;
        }
    }

    if (flags == 0) {
        return AclResult::Success;
    }
    // Clearing alone writes the cleared lists; an absent new list must never become a null DACL.
    PACL writtenDacl = (actions & ActionAce) != 0 ? newDacl.Get() : sd.dacl;
    PACL writtenSacl = (actions & ActionAce) != 0 ? newSacl.Get() : sd.sacl;
    const int writeResult = sd.Write(name, objectType, flags, writtenDacl, writtenSacl,
                                     static_cast<PSID>(ownerTrustee.sid.get()),
                                     static_cast<PSID>(groupTrustee.sid.get()));
    lastOsError = sd.osError;
    if (writeResult != 0 && lastOsError == ERROR_ACCESS_DENIED) {
        OutputMessage("ERROR: Writing SD to <" + name + "> failed with: " + GetOsErrorText(lastOsError));
        lastOsError = 0;
        return AclResult::Success;
    }
    return writeResult;
}

std::string CAclEngine::GetOsErrorText(DWORD code)
{
    if (code == 0) {
        code = lastOsError != 0 ? lastOsError : GetLastError();
    }
    DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER;
    ModuleHandle networkMessages;
    if (code >= 2100 && code <= 2999) {
        // The network texts live in netmsg.dll; taken from the system folder only, as data.
        networkMessages = LoadSystemLibrary("netmsg.dll", LOAD_LIBRARY_AS_DATAFILE);
        if (networkMessages) {
            flags |= FORMAT_MESSAGE_FROM_HMODULE;
        }
    }
    LocalMemory<char*> text;
    const DWORD length = FormatMessageA(flags, networkMessages.Get(), code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                        reinterpret_cast<LPSTR>(text.Receive()), 0, nullptr);
    if (length == 0 || text.Get() == nullptr) {
        return {};
    }
    return std::string(text.Get(), length);
}
