#pragma once

#include <windows.h>

// The launcher program's whole run, as WinMain starts it: the shell runs the command line, and a
// failure that ends the run is told in a warning box and gives exit code -1. The shell, and with
// it the log, is gone before the box shows, so an open log block is closed by then.
int RunLauncherProgram(HINSTANCE instance, const char* commandLine);
