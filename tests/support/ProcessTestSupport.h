#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DialogBoxCloser.h"
#include "ScopedEnvironmentVariable.h"
#include "win32/UniqueHandle.h"
#include "TempFiles.h"
#include "TestEnvironment.h"

// Small helpers for the tests that start programs: the stand-in Access among them.

// The build's bin folder (Windows path) and the stand-in Access in it.
std::string TestBin();
std::string StandInAccessPath();

// Waits (bounded) until `condition` holds; false when it never did.
bool WaitUntil(const std::function<bool()>& condition, DWORD maxWaitMs = 30000);
// A top-level window of process `processId` with exactly this class; owned ones too when asked.
HWND FindProcessWindow(DWORD processId, const std::string& className, bool owned);
bool WaitForExit(DWORD processId, DWORD maxWaitMs = 30000);

class ProcessLauncher;
// Looks for the window every 20 ms, at most maxPolls times, and ends without the final wait: a
// test need not spend the real launcher's seconds.
void PollQuickly(ProcessLauncher& launcher, int maxPolls = 1500);

// Makes a new folder in the temporary folder this process's current folder until it goes, then
// puts the earlier one back and removes the new one.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::string& stem);
    ~ScopedCurrentFolder();
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

    const std::string& Path() const { return path; }

private:
    std::string previous;
    std::string path;
};

// A program started with an exact command line; terminated when the test is done with it.
class RunningProgram {
public:
    explicit RunningProgram(const std::string& commandLine);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return static_cast<bool>(process); }
    DWORD Id() const { return id; }
    HANDLE Handle() const { return process.Get(); }

private:
    KernelHandle process;
    DWORD id = 0;
};

// Ends a program that a test started through other means.
void EndProcess(HANDLE process);
