/*
 * Launches the program through OsVersion::LaunchProcess and watches for its main window.
 * StartAndWait polls up to maxPolls times; each pass first checks whether the process has ended,
 * then scans the top-level windows with MainWindowEnumProc. A WindowSearch on the stack carries
 * the process id and class name in and the found window out. On success, the process handle and
 * window stay on the object for the caller; when the window never comes, the process is
 * terminated.
 */
#include "process/ProcessLauncher.h"

#include <utility>

#include "shared/TextCompare.h"

ProcessLauncher::ProcessLauncher(FilePath executable, std::string arguments, ILog& log)
    : executable(std::move(executable)), arguments(std::move(arguments)), log(log)
{
}

std::unique_ptr<ProcessLauncher> NewProcessLauncher(const FilePath& executable, const std::string& arguments,
                                                    ILog& log)
{
    return std::make_unique<ProcessLauncher>(executable, arguments, log);
}

bool ProcessLauncher::StartAndWait(const std::string& className)
{
    const std::string file = executable.ToString();
    // LaunchProcess fills process and returns the id; 0 means the start failed, and nothing is
    // logged in that case.
    processId = osVersion.LaunchProcess(file.c_str(), arguments.c_str(), process, showCommand);
    if (processId == 0) {
        return false;
    }
    log.Write(executable.FileNamePart() + " launched with ProcessID: " + std::to_string(processId));

    int tries = 0;
    for (;;) {
        log.Write("Checking for process...");
        // A zero wait only polls. Any result but WAIT_TIMEOUT, a failed wait included, ends the
        // search as if the process had exited, and TerminateProcess below is still called.
        if (WaitForSingleObject(process.Get(), 0) != WAIT_TIMEOUT) {
            log.Write("Wait timed out. Assuming process exited.");
            break;
        }
        WindowSearch search{processId, nullptr, className.c_str()};
        EnumWindows(MainWindowEnumProc, reinterpret_cast<LPARAM>(&search));
        mainWindow = search.window;
        if (mainWindow != nullptr) {
            log.Write("Found main window.");
            log.Write("Waiting just a little longer.");
            // Ending early or running on after the wait are the same to us.
            WaitForSingleObject(process.Get(), finalWaitMs);
            log.Write("Done waiting for process launch / main window.");
            return true;
        }
        // The pause comes before the limit check, so with 30 polls of 1000 ms the search gives up
        // after about 30 seconds, sleeping after the last try as well.
        ++tries;
        Sleep(pollIntervalMs);
        if (tries >= maxPolls) {
            break;
        }
    }
    log.Write("Couldn't find main window of process after " + std::to_string(tries) +
              " tries. Killing process and exiting.");
    TerminateProcess(process.Get(), 0);
    return false;
}

BOOL CALLBACK MainWindowEnumProc(HWND window, LPARAM searchParameter)
{
    auto& search = *reinterpret_cast<WindowSearch*>(searchParameter);
    if (GetParent(window) != nullptr) {
        return TRUE;  // an owned pop-up, never the main window
    }
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId) {
        return TRUE;
    }
    // Class names run to 255 characters; the count includes the terminating NUL, so a shorter
    // count would cut the longest names and let a cut name pass for the wanted one.
    char className[256] = {};
    if (GetClassNameA(window, className, static_cast<int>(sizeof className)) <= 0) {
        return TRUE;
    }
    if (!EqualsIgnoreCase(className, search.className)) {
        return TRUE;
    }
    // Returning FALSE stops EnumWindows at this first match.
    search.window = window;
    return FALSE;
}
