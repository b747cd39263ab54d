#pragma once

#include <string>

// Wine's settings for one program, by its file name ("name.exe"), below
// HKEY_CURRENT_USER\Software\Wine\AppDefaults: the Windows version it sees and its libraries'
// load order. Wine reads them when the program starts (a library's load order also when it is
// loaded). Any settings the program had are cleared when the object is made, and cleared again
// when it goes or on Clear(), so a failing assertion leaves none behind.
class WineProgramSettings {
public:
    explicit WineProgramSettings(std::string programName);
    ~WineProgramSettings();
    WineProgramSettings(const WineProgramSettings&) = delete;
    WineProgramSettings& operator=(const WineProgramSettings&) = delete;

    // Wine's name for a Windows version: "winxp", "win2k", "nt40", "win98", "vista", ...
    void SetWindowsVersion(const std::string& version);
    // {"msi", ""} disables msi.dll; {"msi", "native,builtin"} prefers a file found on the search
    // path to Wine's own.
    void SetDllOverride(const std::string& library, const std::string& order);
    // A string value in the program's key (subkey "") or below it. Throws when it cannot be set.
    void Set(const std::string& subkey, const std::string& name, const std::string& value);

    // Removes the program's settings now.
    void Clear();

    const std::string& Key() const { return key; }

private:
    std::string key;
};
