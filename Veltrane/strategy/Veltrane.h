#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "core/CommandLineOptions.h"
#include "core/FilePath.h"
#include "core/ILog.h"
#include "system/OsVersion.h"
#include "process/ProcessLauncher.h"
#include "registry/RegistryAccess.h"
#include "core/RegistryValueSet.h"

// The launch strategy: one object per run holds the run's state, and one subclass per Access
// edition supplies that edition's steps. Made by the strategy factory, held by a shared pointer
// on the worker thread and touched by that thread alone.
class Veltrane {
public:
    // Keeps the log, the hidden window and the options, none of them owned.
    Veltrane(ILog* log, HWND window, const CommandLineOptions* options);
    // Deletes the launcher, which closes its process handle but leaves Access running.
    virtual ~Veltrane();
    Veltrane(const Veltrane&) = delete;
    Veltrane& operator=(const Veltrane&) = delete;

    // The window class of Access's main window.
    virtual std::string GetMainWindowClass();
    // The edition's year: 2002, 2003, 2007, 2010, 2013 or 2016.
    virtual int GetVersion() = 0;
    // Registers this edition for the folder that holds the executable found, and returns the
    // ProgID written to Access.Application\CurVer.
    virtual std::string Prepare(const FilePath& accessFolder) = 0;
    // Runs after the captured values have been written back.
    virtual void AfterRestore() = 0;
    // Points Access.Application\CurVer at the ProgID.
    virtual void SetCurVer(const std::string& progId);

    // The edition's year in decimal, such as "2007", for the per-edition log lines.
    std::string GetVersionString();
    // The default value of HKEY_CLASSES_ROOT\.mdb; "" when it cannot be read.
    std::string GetMdbDefault();

protected:
    ILog* log;
    HWND window;
    const CommandLineOptions* options;
    RegistryAccess registry;
    OsVersion osVersion;
    // Captured before Prepare and written back at the end; memory only, never the capture file.
    RegistryValueSet savedValues;
    std::string accessCommandLine;
    std::string title = "Unknown";
    std::string curVerBefore;
    std::string curVerAfter;
    // Kept after the start so that the end of the run can wait for Access.
    std::unique_ptr<ProcessLauncher> launcher;
};
