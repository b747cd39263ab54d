#pragma once

#include <string>

// Runs one engine command text: splits it, parses it into a new engine and runs it. Returns 0 or
// the result code of the parser or the run.
int RunAclCommand(const std::string& command);
