#pragma once

#include <string>
#include <vector>

class AclCommand;

// Parses the arguments of one engine command (element 0 is the whole command, as SplitAclCommand
// gives it) into `engine`. Returns 0 when the command is valid, 1 after writing the help text,
// 2 when the arguments or the engine are missing, 3 after writing a command-line error.
int ParseAclCommandLine(const std::vector<std::string>* arguments, AclCommand* engine);
