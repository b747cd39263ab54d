#pragma once

// The log file's name on the desktop.
extern const char* const LogFileName;
// The separator between the parts of a path.
extern const char* const PathSeparator;
