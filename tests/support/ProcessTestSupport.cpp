/*
 * Helpers for tests that start programs: they locate the built test programs, wait with a bound
 * for a condition or a process's end, find a process's top-level window by class, switch the
 * current folder for a scope, and start or kill a program. RunningProgram pairs with EndProcess,
 * because its destructor terminates whatever its constructor started. PollQuickly only rewrites a
 * launcher's timing fields before the test runs it.
 */
#include "ProcessTestSupport.h"

#include "process/ProcessLauncher.h"


std::string TestBin()
{
    return EnvironmentText("VELTRANE_TEST_BIN");
}

std::string StandInAccessPath()
{
    return TestBin() + "\\MSACCESS.EXE";
}

bool WaitUntil(const std::function<bool()>& condition, DWORD maxWaitMs)
{
    const ULONGLONG end = GetTickCount64() + maxWaitMs;
    // The condition is checked before the clock, so a condition that is already true returns true
    // even with maxWaitMs 0. After that it polls every 10 ms and may overrun the limit by one
    // poll.
    while (!condition()) {
        if (GetTickCount64() > end) {
            return false;
        }
        Sleep(10);
    }
    return true;
}

namespace {
struct WindowQuery {
    DWORD processId;
    const std::string* className;
    bool owned;
    HWND found;
};

BOOL CALLBACK FindProcessWindowProc(HWND window, LPARAM parameter)
{
    auto& query = *reinterpret_cast<WindowQuery*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char className[256] = {};
    GetClassNameA(window, className, sizeof className);
    // GetParent also returns the owner of an owned top-level window, so owned=false accepts only
    // unowned windows. Returning FALSE stops the enumeration at the first match.
    if (owner == query.processId && *query.className == className &&
        (GetParent(window) != nullptr) == query.owned) {
        query.found = window;
        return FALSE;
    }
    return TRUE;
}
}  // namespace

HWND FindProcessWindow(DWORD processId, const std::string& className, bool owned)
{
    WindowQuery query{processId, &className, owned, nullptr};
    EnumWindows(FindProcessWindowProc, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

bool WaitForExit(DWORD processId, DWORD maxWaitMs)
{
    // If the process cannot be opened, it is taken as already ended.
    const KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, processId));
    if (!process) {
        return true;  // already gone
    }
    return WaitForSingleObject(process.Get(), maxWaitMs) == WAIT_OBJECT_0;
}


ScopedCurrentFolder::ScopedCurrentFolder(const std::string& stem) : path(UniqueTempPath(stem))
{
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
        // On success the returned length excludes the NUL; when the buffer is too small it is the
        // size needed including the NUL. So length < size means the name fit, and otherwise the
        // buffer grows and the call repeats.
        if (length < buffer.size()) {
            previous.assign(buffer.data(), length);
            break;
        }
        buffer.resize(length + 1);
    }
    CreateDirectoryA(path.c_str(), nullptr);
    SetCurrentDirectoryA(path.c_str());
}

ScopedCurrentFolder::~ScopedCurrentFolder()
{
    // The earlier folder is restored first, because a folder that is still current cannot be
    // removed. RemoveDirectoryA removes only an empty folder.
    SetCurrentDirectoryA(previous.c_str());
    RemoveDirectoryA(path.c_str());
}

RunningProgram::RunningProgram(const std::string& commandLine)
{
    // With no application name, the first word of this NUL-terminated mutable copy picks the
    // executable.
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION information = {};
    if (CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &information)) {
        // The thread handle closes at once. On a failed start the process stays empty, so
        // Started() is false and Id() is 0.
        const KernelHandle thread(information.hThread);
        process = KernelHandle(information.hProcess);
        id = information.dwProcessId;
    }
}

RunningProgram::~RunningProgram()
{
    EndProcess(process.Get());
}

void EndProcess(HANDLE process)
{
    // A null handle is ignored, so a RunningProgram that never started can be destroyed without
    // effect.
    if (process != nullptr) {
        TerminateProcess(process, 99);
        WaitForSingleObject(process, 30000);
    }
}

void PollQuickly(ProcessLauncher& launcher, int maxPolls)
{
    // At 20 ms per poll, the default of 1500 polls bounds the wait at 30 s.
    launcher.pollIntervalMs = 20;
    launcher.maxPolls = maxPolls;
    launcher.finalWaitMs = 0;
}
