#include "system/Environment.h"

#include <windows.h>

#include <vector>

#include "core/AccessCommandLine.h"
#include "system/SpecialFolders.h"

std::string EnvironmentValue(const char* name)
{
    // The variable may grow between the two calls (another thread sets it): ask again until the
    // whole value fits.
    DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    while (size != 0) {
        std::vector<char> buffer(size);
        const DWORD length = GetEnvironmentVariableA(name, buffer.data(), size);
        if (length < size) {
            return std::string(buffer.data(), length);
        }
        size = length;
    }
    return std::string();
}

void ExpandEnvironment(std::string& commandLine)
{
    const std::string appData = EnvironmentValue("APPDATA");
    const std::string userName = EnvironmentValue("USERNAME");
    const std::string localAppData = LocalAppDataFolder();
    commandLine = ExpandTokens(commandLine, appData, userName, localAppData);
}
