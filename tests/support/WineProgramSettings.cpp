/*
 * Writes string values under the program's key in HKEY_CURRENT_USER, and deletes that whole key
 * when the object is made and when it is destroyed.
 */
#include "WineProgramSettings.h"

#include <windows.h>

#include <stdexcept>
#include <utility>

WineProgramSettings::WineProgramSettings(std::string programName)
    : key("Software\\Wine\\AppDefaults\\" + std::move(programName))
{
    Clear();
}

WineProgramSettings::~WineProgramSettings()
{
    Clear();
}

void WineProgramSettings::SetWindowsVersion(const std::string& version)
{
    Set("", "Version", version);
}

void WineProgramSettings::SetDllOverride(const std::string& library, const std::string& order)
{
    Set("DllOverrides", library, order);
}

void WineProgramSettings::Set(const std::string& subkey, const std::string& name, const std::string& value)
{
    // Subkey "" writes into the program's key itself; e.g. SetDllOverride("msi", "") writes the
    // value "msi" in "...\name.exe\DllOverrides".
    const std::string path = subkey.empty() ? key : key + "\\" + subkey;
    // The size counts the terminating zero, as REG_SZ data needs; RegSetKeyValueA also creates any
    // keys on the path that are missing.
    const LONG status = RegSetKeyValueA(HKEY_CURRENT_USER, path.c_str(), name.c_str(), REG_SZ, value.c_str(),
                                        static_cast<DWORD>(value.size() + 1));
    if (status != ERROR_SUCCESS) {
        throw std::runtime_error("cannot set " + path + "\\" + name + " (error " + std::to_string(status) + ")");
    }
}

void WineProgramSettings::Clear()
{
    RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
}
