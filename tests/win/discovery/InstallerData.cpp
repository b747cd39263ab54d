#include "InstallerData.h"

#include <stdexcept>

namespace {

std::string Reversed(const std::string& text)
{
    return {text.rbegin(), text.rend()};
}

std::string PairsSwapped(const std::string& text)
{
    std::string swapped;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        swapped += text[i + 1];
        swapped += text[i];
    }
    return swapped;
}

}  // namespace

std::string PackGuid(const std::string& guid)
{
    if (guid.size() != 38 || guid.front() != '{' || guid.back() != '}') {
        throw std::invalid_argument("not a braced GUID: " + guid);
    }
    const std::string digits = guid.substr(1, 36);
    return Reversed(digits.substr(0, 8)) + Reversed(digits.substr(9, 4)) + Reversed(digits.substr(14, 4)) +
           PairsSwapped(digits.substr(19, 4)) + PairsSwapped(digits.substr(24, 12));
}

void InstallerKeys::CreateKey(const std::string& key)
{
    programView.CreateKey(HKEY_LOCAL_MACHINE, key);
    installerView.CreateKey(HKEY_LOCAL_MACHINE, key);
}

void InstallerKeys::SetLauncherString(const std::string& key, const std::string& name, const std::string& value,
                                      DWORD type)
{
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
