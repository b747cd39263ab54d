#pragma once

#include <windows.h>

#include <string>

// What one run of the permissions program showed.
struct ProgramRun {
    DWORD exitCode = 0xFFFFFFFF;
    bool finished = false;
    std::string output;  // its standard output
    bool progressShown = false;
    // Its hidden window, as seen while it ran: class and title, and whether it was ever visible.
    std::string windowClass;
    std::string windowTitle;
    bool windowShown = false;
};

// Starts `program` with the exact command line "\"program\"" + (commandLine empty ? "" : " " +
// commandLine), its standard output going to a file, and watches its windows until it ends.
ProgramRun RunPermissionsProgram(const std::string& program, const std::string& commandLine);
