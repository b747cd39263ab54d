#pragma once

#include <string>

// The value of an environment variable, however long; "" when it is not set.
std::string EnvironmentValue(const char* name);

// Expands "%APPDATA%", "%USERNAME%" and "%LOCALAPPDATA%" in the command line, in that order, from
// this process's environment and the local application-data folder (asked for whether or not its
// token occurs). A variable that is not set counts as "".
void ExpandEnvironment(std::string& commandLine);
