#pragma once

#include <string>

// Where a -LOGGING run writes its log: VeltraneLog5.txt on the desktop, found here through the
// shell's own folder lookup rather than the launcher's.
std::string DesktopLogPath();

// The line of 51 "=" that opens and closes each run's block.
inline const std::string LogSeparator(51, '=');
