#pragma once

#include <windows.h>

#include <string>

#include "PackedGuid.h"
#include "PlantedKeys.h"


inline const char* const InstallerKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer";
inline const char* const LocalSystemSid = "S-1-5-18";

// Windows Installer's data under HKEY_LOCAL_MACHINE, planted where each reader looks on 64-bit
// Windows, where a 32-bit program sees two registry views (a 32-bit prefix, like 32-bit Windows,
// has one, and both halves below land in it): Windows Installer keeps its data in the 64-bit
// view, where msi.dll and the launcher's subkey listing read it; the launcher's other reads see
// the view of a 32-bit program.
class InstallerKeys {
public:
    // A key that both views hold.
    void CreateKey(const std::string& key);
    // A value where the launcher's own reads find it, in a key that both views hold.
    void SetLauncherString(const std::string& key, const std::string& name, const std::string& value,
                           DWORD type = REG_SZ);
    // Data where Windows Installer keeps it.
    void SetInstallerString(const std::string& key, const std::string& name, const std::string& value);
    void SetInstallerDword(const std::string& key, const std::string& name, DWORD value);

private:
    PlantedKeys programView;
    PlantedKeys installerView{KEY_WOW64_64KEY};
};

// Records a product's component as installed on this machine, the way Windows Installer does
// for a per-machine installation, so that MsiGetComponentPathA answers with path (which must
// name an existing file for the state to be "local").
void RecordInstalledComponent(InstallerKeys& keys, const std::string& productCode, const std::string& componentCode,
                              const std::string& path);

// Records a product's component without the product's installation properties: the Installer
// then knows the component but does not report it as installed locally.
void RecordComponentOnly(InstallerKeys& keys, const std::string& productCode, const std::string& componentCode,
                         const std::string& path);
