#pragma once

#include <windows.h>

#include <string>
#include <utility>

#include "win32/UniqueHandle.h"

// The permissions program that the launcher carries as a resource (PermissionsResource.h), as a temporary file
// for one run. The program runs with administrator rights, so it is never run from a file that
// anyone else could have put in place or changed: every extraction writes a new file
// "VeltranePermissions.exe" into a new folder of its own under the temporary folder (a name that
// did not exist before), checks the bytes, and keeps a handle on the file that denies writing and
// deleting until the program has ended. The file and its folder are removed after the run, or at
// the latest when the object goes.
class PermissionsProgram {
public:
    // `temporaryFolder`: where the program's own folder is made. Touches no file.
    explicit PermissionsProgram(std::string temporaryFolder);
    ~PermissionsProgram();
    PermissionsProgram(const PermissionsProgram&) = delete;
    PermissionsProgram& operator=(const PermissionsProgram&) = delete;

    // True when the program's file is there (it is only ever there after Extract).
    bool Exists() const;

    // Makes sure the program's file is there; throws std::runtime_error when it cannot be
    // written.
    void Extract();

    // Extracts the program, starts it through the shell with no verb (so that Windows asks for
    // the elevation it requests) with the command line "noprogress" or none, waits for its end
    // without a time limit and removes the file. True when the shell started it; false when
    // nothing was started, for instance because the user declined the elevation prompt. Only
    // Extract's exceptions get out.
    bool RunAndWait(bool showProgress);

    // The full path of the extracted program; empty before Extract.
    const std::string& Path() const { return path; }

private:
    void MakeOwnFolder();
    void Remove();

    const std::string temporaryFolder;
    std::string folder;  // our own folder, once made
    std::string path;    // the program's file in it
    FileHandle guard;    // read-only, shares reading only: nobody writes, renames or deletes the file
};
