/*
 * Plants Windows Installer data through two PlantedKeys, one for the program's own registry view
 * and one built with KEY_WOW64_64KEY. New keys go to both views, launcher values go to the
 * program's view, and Installer data goes to the 64-bit view. RecordInstalledComponent builds on
 * RecordComponentOnly by also writing the product's InstallProperties, under the same UserData
 * path for the local system SID.
 */
#include "InstallerData.h"

#include <stdexcept>

void InstallerKeys::CreateKey(const std::string& key)
{
    programView.CreateKey(HKEY_LOCAL_MACHINE, key);
    installerView.CreateKey(HKEY_LOCAL_MACHINE, key);
}

void InstallerKeys::SetLauncherString(const std::string& key, const std::string& name, const std::string& value,
                                      DWORD type)
{
    // Makes the key in the installer's view as well, so a subkey listing there finds it; the value
    // itself is written only in the program's view.
    installerView.CreateKey(HKEY_LOCAL_MACHINE, key);
    programView.SetString(HKEY_LOCAL_MACHINE, key, name, value, type);
}

void InstallerKeys::SetInstallerString(const std::string& key, const std::string& name, const std::string& value)
{
    installerView.SetString(HKEY_LOCAL_MACHINE, key, name, value);
}

void InstallerKeys::SetInstallerDword(const std::string& key, const std::string& name, DWORD value)
{
    installerView.SetDword(HKEY_LOCAL_MACHINE, key, name, value);
}

void RecordComponentOnly(InstallerKeys& keys, const std::string& productCode, const std::string& componentCode,
                         const std::string& path)
{
    const std::string userData = std::string(InstallerKey) + "\\UserData\\" + LocalSystemSid;
    keys.SetInstallerString(userData + "\\Components\\" + PackGuid(componentCode), PackGuid(productCode), path);
}

void RecordInstalledComponent(InstallerKeys& keys, const std::string& productCode, const std::string& componentCode,
                              const std::string& path)
{
    RecordComponentOnly(keys, productCode, componentCode, path);
    const std::string userData = std::string(InstallerKey) + "\\UserData\\" + LocalSystemSid;
    keys.SetInstallerDword(userData + "\\Products\\" + PackGuid(productCode) + "\\InstallProperties",
                  "WindowsInstaller", 1);
}
