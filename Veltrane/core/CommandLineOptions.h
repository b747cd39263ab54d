#pragma once

#include <string>

// The launcher's switches with their defaults and the rest of its command line. Filled once at
// start-up, then only read.
struct CommandLineOptions {
    bool openKeys = false;
    bool noProgress = false;
    bool capture = false;
    bool restore = false;
    int showCommand = 3;  // SW_SHOWMAXIMIZED; -MIN gives 2, -NORMAL 1
    std::string cmdKey;
    std::string valueName = "CmdLine";
    std::string trustedFolder;
    std::string secFile;
    std::string parsedCommandLine;
    int waitMs = 15000;  // 0 = no limit
    bool logging = false;
    int languageId = 0;  // 0 = none given
    bool subfolders = false;
    bool windowsProfile = false;
    bool waitForAccessToClose = false;

    std::string GetCmd() const { return cmdKey; }
    std::string GetValue() const { return valueName; }
    std::string GetTrustedFolder() const { return trustedFolder; }
    std::string GetSecFile() const { return secFile; }
    std::string GetParsedCommandLine() const { return parsedCommandLine; }
};
