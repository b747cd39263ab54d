#include "app/LauncherApp.h"

#include <stdexcept>

#include "ProgramVersion.h"
#include "app/BuildEdition.h"
#include "core/CommandLineParser.h"
#include "core/StringLog.h"

namespace {

constexpr UINT startDelayMs = 250;
// While a close waits for the worker to end, the window looks at it this often.
constexpr UINT_PTR closePollTimerId = 2;
constexpr UINT closePollMs = 20;

HANDLE StartThreadWithCreateThread(LPTHREAD_START_ROUTINE routine, void* parameter, DWORD* threadId)
{
    return CreateThread(nullptr, 0, routine, parameter, 0, threadId);
}

}  // namespace

LauncherApp::LauncherApp(HINSTANCE instance, std::string commandLine, LaunchFunction launch,
                         ThreadStarter startThread)
    : version(BuildEdition()),
      instance(instance),
      commandLine(std::move(commandLine)),
      launch(std::move(launch)),
      startThread(startThread ? startThread : StartThreadWithCreateThread)
{
}

LauncherApp::~LauncherApp()
{
    // The worker reads this object; it must have ended before anything here goes away.
    WaitForWorker();
    if (window && IsWindow(window)) {
        DestroyWindow(window);
    }
    if (classRegistered) {
        UnregisterClassA(windowClassName.c_str(), instance);
    }
}

int LauncherApp::Run()
{
    if (!Init()) {
        MessageBoxA(nullptr, "Invalid Command line", "Veltrane", MB_OK | MB_ICONWARNING);
        return -1;
    }
    if (RegisterWindowClass() == 0) {
        throw std::runtime_error("Couldn't register main window class.");
    }
    window = CreateWindowExA(0, windowClassName.c_str(), windowTitle.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                             CW_USEDEFAULT, 0, nullptr, nullptr, instance, this);
    if (!window) {
        throw std::runtime_error("Couldn't create main window!");
    }
    UpdateWindow(window);

    MSG message;
    int result;
    while ((result = GetMessageA(&message, nullptr, 0, 0)) != 0 && result != -1) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // A WM_QUIT from outside can end the loop while the worker still runs.
    WaitForWorker();
    // The launch's own reason says most; the window's stands when the launch had none.
    const std::string& reason = workerFailure.empty() ? failure : workerFailure;
    if (!reason.empty()) {
        throw std::runtime_error(reason);
    }
    return result == -1 ? -1 : static_cast<int>(message.wParam);
}

bool LauncherApp::Init()
{
    if (commandLine.empty()) {
        return false;
    }
    StringLog startupLines;
    CommandLineParser parser(startupLines);
    parser.Parse(commandLine, options);

    log = &factory.GetLog(options);
    if (log->IsEnabled()) {
        for (const std::string& line : startupLines.Lines()) {
            log->Write(line);
        }
        log->Write("Veltrane_" + std::to_string(version) + " version: " + VELTRANE_VERSION_TEXT);
        log->Write("Command line: " + commandLine);
    }
    return true;
}

ATOM LauncherApp::RegisterWindowClass()
{
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    windowClass.lpszMenuName = "Veltrane";
    windowClass.lpszClassName = windowClassName.c_str();
    const ATOM atom = RegisterClassExA(&windowClass);
    classRegistered = atom != 0;
    return atom;
}

LRESULT CALLBACK LauncherApp::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LauncherApp* app = nullptr;
    if (message == WM_CREATE) {
        app = static_cast<LauncherApp*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    } else {
        app = reinterpret_cast<LauncherApp*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    }
    if (!app) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    // Nothing may unwind through the system's dispatch code.
    try {
        return app->HandleMessage(window, message, wParam, lParam);
    } catch (const std::exception& e) {
        if (app->failure.empty()) {
            app->failure = e.what();
        }
    } catch (...) {
        if (app->failure.empty()) {
            app->failure = "Unknown error in the message handler.";
        }
    }
    PostMessageA(window, WM_CLOSE, 0, 0);
    return 0;
}

LRESULT LauncherApp::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        if (!SetTimer(window, timerId, startDelayMs, nullptr)) {
            failure = "Couldn't start the launch timer.";
            PostMessageA(window, WM_CLOSE, 0, 0);
        }
        return 0;
    case WM_TIMER:
        if (wParam == closePollTimerId) {
            HandleClose(window);
        } else if (!workerStarted) {
            KillTimer(window, timerId);
            StartWorker(window);
        }
        return 0;
    case WM_CLOSE:
        HandleClose(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_QUERYENDSESSION:
    case WM_ENDSESSION:
        return 1;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void LauncherApp::StartWorker(HWND window)
{
    workerStarted = true;
    workerThread.Reset(startThread(WorkerThread, this, &workerThreadId));
    if (!workerThread) {
        const DWORD error = GetLastError();
        failure = "Couldn't start the launch thread (error " + std::to_string(error) + ").";
        log->Write(failure);
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
}

// The worker posts WM_CLOSE as its last step, and a close may also come from outside while it
// runs. Either way the window goes only once the worker has ended, so the run is never cut off
// and this object outlives every use the worker makes of it.
void LauncherApp::HandleClose(HWND window)
{
    if (WorkerAlive()) {
        if (!closePending) {
            closePending = true;
            SetTimer(window, closePollTimerId, closePollMs, nullptr);
        }
        return;
    }
    if (closePending) {
        KillTimer(window, closePollTimerId);
    }
    DestroyWindow(window);
}

bool LauncherApp::WorkerAlive() const
{
    return workerThread && WaitForSingleObject(workerThread.Get(), 0) == WAIT_TIMEOUT;
}

void LauncherApp::WaitForWorker()
{
    if (workerThread) {
        WaitForSingleObject(workerThread.Get(), INFINITE);
    }
}

DWORD WINAPI LauncherApp::WorkerThread(LPVOID parameter)
{
    static_cast<LauncherApp*>(parameter)->RunWorker();
    return 0;
}

void LauncherApp::RunWorker()
{
    LaunchContext context{version, *log, window, options};
    std::string error;
    try {
        launch(context);
        return;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "Unknown error.";
    }
    // The launch ended early, having put back what it changed on its way out: end the run as a
    // failure.
    log->Write("Unexpected error: " + error);
    workerFailure = error;
    PostMessageA(window, WM_CLOSE, 0, 0);
}
