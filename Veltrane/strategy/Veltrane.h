#pragma once

#include <windows.h>

#include <memory>
#include <optional>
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

    // ---- Registry preparation (VeltranePreparation.cpp) ----
    // Turns off the progress dialogs of the GIF, JPEG, PICT and TIFF import filters.
    void DisableGraphicsFilterProgress();
    // Deletes the DDE exec keys of Access.Application.8 to .11 with everything below them.
    void DeleteDdeExecKeys();
    // Fills savedValues with the default table (and, for 2007, Office 12's three language
    // values) and reads them all into memory.
    void SaveDefaultRegistrySettings();
    // Asks whether to repair the registry permissions and, on yes, runs the permissions program.
    // True when the user agreed and the program started. Throws when the program cannot be
    // written out.
    bool OfferPermissionRepair();
    // The path the Access object library is registered under; "" when absent or unreadable.
    std::string GetRegisteredObjectLibraryPath();
    // Registers olb unless it is already the registered object library; true when it is at the
    // end.
    bool CheckObjectLibrary(const FilePath& olb);
    // Makes MSACC.OLB in the Access folder the registered object library, offering a permission
    // repair when that fails (not on Windows 9x).
    bool EnsureObjectLibrary(const FilePath& installDir);
    // Writes Office's "LastAccessInstall".
    void SetLastAccessInstall(int officeMajorVersion);
    // The ProgID Access.Application\CurVer names; "" when absent or unreadable.
    std::string GetCurVer();
    // Points the htmlfile print and edit commands, where their keys exist, at msohtmed.exe in
    // the Access folder.
    void SetHtmlEditorCommands(const FilePath& installDir);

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

    // ---- The launch road (LaunchRoad.cpp) and Access's command line (AccessCommandLineSteps.cpp) ----
public:
    // The whole run: the one-shot modes, or the launch with its registry preparation and the
    // write-back. Ends by posting WM_CLOSE to the window on every path that returns; a throw
    // after the capture still writes the captured values back, once.
    void PerformLaunch();
    // -CAPTURE: the table's values into the capture file.
    void Capture();
    // -RESTORE: the capture file's values back into the registry, then a box while Access runs.
    void Restore();
    // -TRUSTEDFOLDER: true when a folder was given and made a trusted location.
    bool TrustCommandLineFolder();
    // -OPENKEYS: runs the permissions program (not on Windows NT 4 or 9x).
    void OpenKeys();
    // True, with path set, when the edition's runtime names an existing file.
    bool FindRuntime(std::string& path);
    // Starts the executable with the command line and supervises it until its main window shows.
    void LaunchAndWait(const FilePath& executable, const std::string& commandLine);
    // Writes the captured values back, runs AfterRestore, waits for Access when asked, closes.
    void Finish();
    // Leaves the object library Prepare registered when the edition did not go down and is below
    // 14: drops its four rows from savedValues.
    void KeepObjectLibraryIfNewer();
    // Sets accessCommandLine and title from the -CMD key and the rest of the command line.
    void ReadCommandLineAndTitle();
    // Points the database path of commandLine into the local application-data folder.
    void UseWindowsProfile(std::string& commandLine);
    // Starts quorbel.exe from the -SECFILE file's folder in place of Access, when it is there.
    void UseQuorbel(FilePath& executable);

protected:
    // ---- The steps of PerformLaunch, in the order it takes them ----
    // Runs each one-shot mode asked for: capture (or else restore), the trusted folder (2007 and
    // later), open keys. True when any ran: the exit lines are logged and the window is closed.
    bool RunOneShotModes();
    // accessCommandLine and title from the -CMD key, the -WINDOWSPROFILE rewrite, the .mdb line.
    void ReadAccessCommandLine();
    // The executable to start: the edition's runtime before its full installation. Both are
    // looked for, and logged, every time; nothing when neither names an existing file.
    std::optional<FilePath> FindAccess();
    // The "Veltrane Warning" box for an edition that is not installed, then WM_CLOSE.
    void WarnAccessNotFound();
    // The graphics-filter dialogs off, Access 9.0's "UserData", the DDE exec keys gone: changes
    // that are not among the captured values and stay after the run.
    void ApplyUncapturedSettings();
    // Captures the values to write back, then registers the edition for the executable's folder,
    // with CurVer logged before and after.
    void CaptureAndPrepare(const FilePath& executable);
    // Starts Access (or quorbel.exe for -SECFILE) when the executable exists, and supervises it.
    void StartAccess(FilePath executable);
    // Posts WM_CLOSE to the hidden window, when there is one.
    void PostCloseToWindow();

    // The captured values go back to the registry once, and AfterRestore runs once: by Finish on
    // the normal road, or by the guard of PerformLaunch when an exception leaves the road first.
    class WriteBackGuard;
    void WriteBackSavedValues();
    void RunAfterRestoreOnce();
    bool savedValuesPending = false;
    bool afterRestorePending = false;
};
