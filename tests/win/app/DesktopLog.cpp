/*
 * Builds the log path from the shell's desktop folder, and throws when there is none.
 */
#include "DesktopLog.h"

#include <windows.h>

#include <shlobj.h>

#include <stdexcept>

std::string DesktopLogPath()
{
    char desktop[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathA(nullptr, desktop, CSIDL_DESKTOPDIRECTORY, FALSE)) {
        throw std::runtime_error("no desktop folder");
    }
    return std::string(desktop) + "\\VeltraneLog5.txt";
}
