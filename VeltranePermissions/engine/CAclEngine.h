#pragma once

#include <windows.h>

#include <string>

#include "aclcore/AclCommand.h"
#include "engine/RegistryObjectKey.h"
#include "win32/RegKey.h"

class CSD;

// The engine of one command: runs what the parser put into the AclCommand on one registry key.
// Destroying it switches the privileges it may have switched on off again.
class CAclEngine : public AclCommand {
public:
    CAclEngine() = default;
    ~CAclEngine() override;

    // Runs the parsed command: 0, or the code of the first failure after writing the final
    // message.
    int Run();
    // The checks and preparations before the key is touched.
    int PrepareRun();
    // Switches one privilege of the process token on or off: 0, or 12.
    int SetPrivilege(const char* privilegeName, bool on);
    // OpenRegistryObjectKey, with lastOsError and objectNotFound taking what it finds. 0, 20 or 22.
    int OpenRegistryKey(std::string& name, RegKey& key, REGSAM extraAccess = 0);
    // Opens the key and runs `action` on it.
    int WalkRegistryKey(std::string& name, int (CAclEngine::*action)(const std::string&));
    // Reads the key's descriptor, clears its explicit entries, sets the requested ones and writes
    // the lists back.
    int ProcessObject(const std::string& name);
    // The system's text for a Win32 status (0: the last one kept, else GetLastError), with the
    // line break that ends it; empty when the system has none.
    std::string GetOsErrorText(DWORD code);

    // What a descriptor read may borrow: the object's key while it is open, and its name.
    operator OpenObjectKey() const { return {objectKey.Get(), objectName}; }

    // The SECURITY_INFORMATION flags of the lists this command changes.
    SECURITY_INFORMATION SecurityInfoFlags() const;

    // The program module whose string resources may explain a result code.
    HMODULE resourceModule = nullptr;
    // The object's key from the preparation on, so that the walk and the descriptor read need
    // not open it again; closed when the walk is done.
    RegKey objectKey;

private:
    // The steps of ProcessObject, in their order: 0 or the code of the failure.
    int ReadDescriptor(const std::string& name, SECURITY_INFORMATION flags, CSD& sd);
    int ClearExplicitEntries(CSD& sd);
    // The requested entries merged into the lists read, as new DACL and SACL.
    int MergeRequestedEntries(const CSD& sd, LocalMemory<PACL>& newDacl, LocalMemory<PACL>& newSacl);
    int WriteDescriptor(const std::string& name, SECURITY_INFORMATION flags, CSD& sd, PACL newDacl, PACL newSacl);
};
