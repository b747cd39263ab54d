#pragma once

// The log file's name on the desktop.
extern const char* const LogFileName;
