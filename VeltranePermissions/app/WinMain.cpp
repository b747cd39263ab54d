#include <windows.h>

#include "driver/RepairDriver.h"
#include "win32/SystemLibrary.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    // The program runs with administrator rights from a folder its user can write: nothing it
    // loads by name may come from there.
    RestrictDllSearchToSystemFolder();
    RunRepairProgram(instance, commandLine);
    return 0;
}
