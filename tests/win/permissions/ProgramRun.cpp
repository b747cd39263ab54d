/*
 * RunPermissionsProgram starts a program through RunProgram with a quoted path plus optional
 * arguments, a two-minute limit and captured output, and returns what was seen as a ProgramRun.
 * While the process runs, RunProgram calls the whileRunning callback with the child's process id.
 * The callback walks all top-level windows with FindProgressDialog, sharing one WindowSearch per
 * walk. The walk notes whether the progress dialog exists and copies the main window's class,
 * title and visibility into the ProgramRun. Once RunProgram returns, a failed start throws;
 * otherwise the finished flag, exit code and output are copied over.
 */
#include "ProgramRun.h"

#include <stdexcept>

#include "ProcessRunner.h"

namespace {

// Compared by exact, case-sensitive string equality against the dialog's whole title.
const char* const ProgressCaption = "Updating System Configuration, Please Wait...";

// Travels through EnumWindows' LPARAM: processId filters windows, dialog is set when the progress
// dialog is found, and run receives the main window's facts.
struct WindowSearch {
    DWORD processId;
    HWND dialog;
    ProgramRun* run;
};

// Always returns TRUE, so every top-level window is visited; when several windows match, the last
// one visited wins.
BOOL CALLBACK FindProgressDialog(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // Windows of other processes are skipped, so a dialog left by another program is never
    // counted.
    if (owner != search->processId) {
        return TRUE;
    }
    // Longer names are cut to the buffer and then fail both comparisons below.
    char className[64] = {};
    char caption[128] = {};
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, caption, sizeof caption);
    // "#32770" is the system's standard dialog class, so only a real dialog with that exact
    // caption counts.
    if (std::string(className) == "#32770" && std::string(caption) == ProgressCaption) {
        search->dialog = window;
    } else if (std::string(className) == "VELTRANEPERMISSIONS" || std::string(caption) == "VeltranePermissions") {
        search->run->windowClass = className;
        // A window still being made may show no title yet: keep the one it gets.
        if (caption[0] != '\0') {
            search->run->windowTitle = caption;
        }
        // Latches: once any poll saw the window visible, later polls cannot clear it.
        search->run->windowShown = search->run->windowShown || IsWindowVisible(window);
    }
    return TRUE;
}

}  // namespace

ProgramRun RunPermissionsProgram(const std::string& program, const std::string& commandLine)
{
    // run is captured by reference; the callback is only called inside RunProgram, while run is
    // still alive.
    ProgramRun run;
    RunOptions options;
    options.program = program;
    // For example, program C:\b\P.exe with "noprogress" gives "\"C:\b\P.exe\" noprogress"; an
    // empty commandLine adds no trailing blank.
    options.commandLine = Quoted(program) + (commandLine.empty() ? "" : " " + commandLine);
    // After 120000 ms (two minutes) the run counts as timed out, and finished stays false.
    options.timeoutMs = 120000;
    options.pollMs = 2;
    // The program's one thread is busy repairing and answers no messages: only look.
    options.answerBoxes = false;
    options.captureOutput = true;
    options.whileRunning = [&run](DWORD processId) {
        WindowSearch search = {processId, nullptr, &run};
        EnumWindows(FindProgressDialog, reinterpret_cast<LPARAM>(&search));
        // Like windowShown, progressShown only ever turns on, so one poll that sees the dialog is
        // enough.
        if (search.dialog != nullptr) {
            run.progressShown = true;
        }
    };
    const RunResult result = RunProgram(options);
    // Throwing keeps a program that never started from looking like a run that showed nothing.
    if (!result.started) {
        throw std::runtime_error("cannot start " + program + ": error " + std::to_string(result.startError));
    }
    run.finished = !result.timedOut;
    run.exitCode = result.exitCode;
    run.output = result.output;
    return run;
}
