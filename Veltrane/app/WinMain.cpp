/*
 * Entry point that hands the instance and command line to RunLauncherProgram.
 */
#include <windows.h>

#include "app/LauncherMain.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    return RunLauncherProgram(instance, commandLine);
}
