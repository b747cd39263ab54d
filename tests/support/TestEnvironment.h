#pragma once

#include <string>

// The value of an environment variable of any length; "" when it is not set.
std::string EnvironmentText(const char* name);
// The full path of the running program, however long.
std::string OwnModulePath();
