#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "core/FilePath.h"
#include "core/ILog.h"
#include "system/OsVersion.h"
#include "win32/UniqueHandle.h"

// Starts one program (Access, or what takes its place), looks once per poll interval for its
// top-level main window of the expected class, gives it a final wait once the window is there,
// and terminates it when the window never comes. Used for one start only. It keeps the process
// handle after the start so the caller can wait for the program's end later; the handle closes
// with the object, which neither ends nor touches the program.
class ProcessLauncher {
public:
    // Keeps copies of the executable's path and the arguments.
    ProcessLauncher(FilePath executable, std::string arguments, ILog& log);

    // True when the main window was found (after the final wait); false when the start failed,
    // the window never came, or the process ended first.
    bool StartAndWait(const std::string& className);

    DWORD ProcessId() const { return processId; }
    HANDLE Process() const { return process.Get(); }
    HWND MainWindow() const { return mainWindow; }

    // Set by the caller before StartAndWait.
    int showCommand = 0;         // show command for the program's first window
    DWORD pollIntervalMs = 1000;  // pause after a search that found nothing
    int maxPolls = 30;            // searches before giving up
    DWORD finalWaitMs = 1000;     // wait for the program once its window is found; INFINITE = no limit

private:
    const FilePath executable;
    const std::string arguments;
    ILog& log;
    const OsVersion osVersion;
    DWORD processId = 0;
    KernelHandle process;
    HWND mainWindow = nullptr;
};

std::unique_ptr<ProcessLauncher> NewProcessLauncher(const FilePath& executable, const std::string& arguments,
                                                    ILog& log);

// What one window search looks for and finds.
struct WindowSearch {
    DWORD processId;
    HWND window;
    const char* className;
};

// EnumWindows callback: stops at the first top-level, unowned window of search->processId whose
// class is search->className, letter case aside.
BOOL CALLBACK MainWindowEnumProc(HWND window, LPARAM search);
