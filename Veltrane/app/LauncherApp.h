#pragma once

#include <windows.h>

#include <string>

#include "core/CommandLineOptions.h"
#include "app/Factory.h"
#include "core/ILog.h"
#include "app/LaunchContext.h"
#include "win32/UniqueHandle.h"

// The launcher's process frame: parses the command line, picks the log, owns a hidden window
// whose message loop keeps the process alive, and starts the one worker thread that runs the
// launch. Built by WinMain on its stack.
class LauncherApp {
public:
    // Starts a thread like CreateThread; replaceable so that tests can make it fail.
    using ThreadStarter = HANDLE (*)(LPTHREAD_START_ROUTINE routine, void* parameter, DWORD* threadId);

    LauncherApp(HINSTANCE instance, std::string commandLine, LaunchFunction launch = DefaultLaunch,
                ThreadStarter startThread = nullptr);
    ~LauncherApp();
    LauncherApp(const LauncherApp&) = delete;
    LauncherApp& operator=(const LauncherApp&) = delete;

    // 0 when the message loop ends, -1 when Init refuses the command line; throws
    // std::runtime_error when the window cannot be made or the run could not finish.
    int Run();
    bool Init();
    ATOM RegisterWindowClass();

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static DWORD WINAPI WorkerThread(LPVOID app);

    HWND Window() const { return window; }
    const CommandLineOptions& Options() const { return options; }

private:
    void StartWorker(HWND window);
    void RunWorker();
    void HandleClose(HWND window);
    bool WorkerAlive() const;
    void WaitForWorker();

    int version;
    HINSTANCE instance;
    std::string commandLine;
    CommandLineOptions options;
    Factory factory;
    ILog* log = nullptr;
    std::string windowClassName = "VeltraneClass";
    std::string windowTitle = "Veltrane";
    HWND window = nullptr;
    UINT_PTR timerId = 1;
    DWORD workerThreadId = 0;

    LaunchFunction launch;
    ThreadStarter startThread;
    KernelHandle workerThread;
    // Set once the start timer has fired, so that a forged WM_TIMER never starts a second worker.
    bool workerStarted = false;
    bool classRegistered = false;
    // A WM_CLOSE that arrived while the worker still ran: the window closes once it has ended.
    bool closePending = false;
    // Why the run could not finish, one owner each: the window's reason is written and read on
    // the user-interface thread only; the worker's is written by the worker alone, before it
    // ends, and read only once it has ended.
    std::string failure;
    std::string workerFailure;
};
