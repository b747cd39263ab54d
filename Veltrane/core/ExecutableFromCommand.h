#pragma once

#include <string>

// The executable's path at the head of a shell command such as
//   "C:\Program Files\Office\MSACCESS.EXE" /NOSTARTUP "%1"
// A quoted path ends at the next quote (or the end of the text when it has none), an unquoted
// one at the first white space. The arguments after it are never part of the result.
std::string ExecutableFromCommand(const std::string& command);
