/*
 * Tests ProcessLauncher, which starts a program, logs a search line each time it looks for the
 * program's main window of a given class, and then waits a final time. The child is started from
 * StandInAccessPath() and steered by STANDIN_ACCESS_* variables that ScopedEnvironment sets before
 * the start: mode, class, go event, exit code, lifetime and record file. ScriptedLog stands in the
 * launcher's log and runs an action at the n-th search line. Because the launcher waits inside
 * Write, the action can change the child before that search. Each case then compares the whole
 * log, built with Repeat and Concat, against exact expected lines.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "process/IsAccessRunning.h"
#include "process/ProcessLauncher.h"
#include "PlantedKeys.h"
#include "ProcessRunner.h"
#include "ProcessTestSupport.h"
#include "system/OsVersion.h"
#include "StandInAccessRecord.h"
#include "win32/UniqueHandle.h"

namespace {

// The exact texts the launcher logs; LaunchedPrefix is followed by the child's process id in
// decimal.
const std::string Checking = "Checking for process...";
const std::string LaunchedPrefix = "MSACCESS.EXE launched with ProcessID: ";

// Records the supervision's lines and, on the n-th search, lets the test change the world (show
// the window, end the program) and wait until it has changed before the search runs. So each
// case is decided by the search count alone, not by timing.
class ScriptedLog final : public ILog {
public:
    // With actAtCheck 0 the action never runs, since checks counts from 1; action may also be
    // empty.
    ScriptedLog(int actAtCheck, std::function<void(DWORD)> action) : actAtCheck(actAtCheck), action(std::move(action))
    {
    }

    bool IsEnabled() const override { return true; }
    // The action runs inside Write, so the launcher cannot start its search until the action has
    // returned.
    bool Write(const std::string& line) override
    {
        lines.push_back(line);
        if (line.rfind(LaunchedPrefix, 0) == 0) {
            // The id is taken from the launch line, which comes before any search, so the action
            // always has it.
            processId = std::stoul(line.substr(LaunchedPrefix.size()));
        }
        // checks only grows on search lines, thanks to the && order, so other lines never shift
        // the count.
        if (line == Checking && ++checks == actAtCheck && action) {
            action(processId);
        }
        return true;
    }

    std::vector<std::string> lines;
    DWORD processId = 0;

private:
    int actAtCheck;
    std::function<void(DWORD)> action;
    int checks = 0;
};

std::vector<std::string> Repeat(const std::string& line, int count)
{
    return std::vector<std::string>(count, line);
}

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

std::string GiveUpLine(int tries)
{
    return "Couldn't find main window of process after " + std::to_string(tries) +
           " tries. Killing process and exiting.";
}

// A uniquely named event that the stand-in waits for before it shows its window or exits.
class GoEvent {
public:
    // Unique per test process and per event, for example "StandInGo-4242-3"; the event is
    // manual-reset and starts unset, so once Set it stays signalled.
    GoEvent() : name("StandInGo-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++count))
    {
        handle.Reset(CreateEventA(nullptr, TRUE, FALSE, name.c_str()));
    }
    GoEvent(const GoEvent&) = delete;
    GoEvent& operator=(const GoEvent&) = delete;

    void Set() const { SetEvent(handle.Get()); }
    const std::string name;

private:
    KernelHandle handle;
    static inline int count = 0;
};

// maxPolls caps the searches: a launcher given 3 gives up after three search lines.
std::unique_ptr<ProcessLauncher> SmallLauncher(const std::string& arguments, ILog& log, int maxPolls)
{
    auto launcher = NewProcessLauncher(FilePath(StandInAccessPath()), arguments, log);
    PollQuickly(*launcher, maxPolls);
    return launcher;
}

// 12345 is what remains if GetExitCodeProcess fails; a process still running reports STILL_ACTIVE
// instead.
DWORD ExitCode(HANDLE process)
{
    DWORD code = 12345;
    GetExitCodeProcess(process, &code);
    return code;
}

}  // namespace

TEST(ProcessLauncher, FindsTheMainWindowAtTheFirstSearchAfterItShowsUp)
{
    struct Case {
        int showAtSearch;
        const char* className;  // as the program registers it; "OMain" is wanted
    };
    // showAtSearch 3 means two searches fail first; the "omain" and "OMAIN" cases expect a match,
    // so class names compare without case.
    const Case cases[] = {{1, "OMain"}, {3, "OMain"}, {2, "omain"}, {1, "OMAIN"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.showAtSearch) + " " + c.className);
        GoEvent go;
        ScopedEnvironment environment{{"STANDIN_ACCESS_GO_EVENT", go.name}, {"STANDIN_ACCESS_CLASS", c.className}};
        ScriptedLog log(c.showAtSearch, [&](DWORD processId) {
            go.Set();
            // Waiting until the window can be found means the very next search must see it.
            ASSERT_TRUE(WaitUntil([&] { return FindProcessWindow(processId, c.className, false) != nullptr; }));
        });
        auto launcher = SmallLauncher("", log, 10);

        EXPECT_TRUE(launcher->StartAndWait("OMain"));

        // The launch line, one search line per search up to the one that finds the window, then
        // the three closing lines.
        EXPECT_EQ(log.lines, Concat({{LaunchedPrefix + std::to_string(launcher->ProcessId())},
                                     Repeat(Checking, c.showAtSearch),
                                     {"Found main window.", "Waiting just a little longer.",
                                      "Done waiting for process launch / main window."}}));
        EXPECT_EQ(launcher->MainWindow(), FindProcessWindow(launcher->ProcessId(), c.className, false));
        // Success leaves the program running; the test ends it itself.
        EXPECT_EQ(WaitForSingleObject(launcher->Process(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
        EndProcess(launcher->Process());
    }
}

TEST(ProcessLauncher, TakesNoWindowButTheProcesssOwnUnownedOneOfTheClass)
{
    // Another program's main window is there before the start, as with an Access that already ran.
    GoEvent otherGo;
    // Set before the start, so the other program shows its window at once and it is already there
    // during every case.
    otherGo.Set();
    std::unique_ptr<RunningProgram> other;
    {
        ScopedEnvironment environment{{"STANDIN_ACCESS_GO_EVENT", otherGo.name}};
        other = std::make_unique<RunningProgram>("\"" + StandInAccessPath() + "\"");
    }
    ASSERT_TRUE(other->Started());
    ASSERT_TRUE(WaitUntil([&] { return FindProcessWindow(other->Id(), "OMain", false) != nullptr; }));

    struct Case {
        const char* mode;
        const char* className;
        const char* windowToAwait;  // shown by the program once told to
        bool owned;
    };
    // Only wrong windows exist in each case: an owned pop-up with the right class, a longer class,
    // a prefix of the class, or none at all while the other program holds an "OMain" window.
    const Case cases[] = {
        {"popup", "OMain", "OMain", true},   // only an owned pop-up has the class
        {"window", "OMainFrame", "OMainFrame", false},
        {"window", "OMai", "OMai", false},
        {"never", "OMain", nullptr, false},  // only the other program has the window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.className);
        GoEvent go;
        ScopedEnvironment environment{
            {"STANDIN_ACCESS_GO_EVENT", go.name}, {"STANDIN_ACCESS_MODE", c.mode}, {"STANDIN_ACCESS_CLASS", c.className}};
        ScriptedLog log(1, [&](DWORD processId) {
            go.Set();
            if (c.windowToAwait != nullptr) {
                ASSERT_TRUE(WaitUntil([&] { return FindProcessWindow(processId, c.windowToAwait, c.owned) != nullptr; }));
            }
        });
        auto launcher = SmallLauncher("", log, 3);

        EXPECT_FALSE(launcher->StartAndWait("OMain"));

        EXPECT_EQ(log.lines, Concat({{LaunchedPrefix + std::to_string(launcher->ProcessId())}, Repeat(Checking, 3),
                                     {GiveUpLine(3)}}));
        EXPECT_EQ(launcher->MainWindow(), nullptr);
        // Having given up, the launcher ends the child; exit code 0 is the one the launcher ends
        // it with, as the test of a window that never comes shows.
        EXPECT_EQ(WaitForSingleObject(launcher->Process(), 30000), WAIT_OBJECT_0);
        EXPECT_EQ(ExitCode(launcher->Process()), 0u);
    }
    // Giving up on the child must not touch another process's window of the same class.
    EXPECT_EQ(WaitForSingleObject(other->Handle(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the other program ran on";
}

TEST(ProcessLauncher, WindowSearchReadsClassNamesOfFullLength)
{
    // Class names run to 255 characters; the search must see every one of them.
    const struct {
        std::string registered;
        std::string wanted;
        bool found;
    } cases[] = {
        {std::string(255, 'L'), std::string(255, 'L'), true},
        {std::string(255, 'L'), std::string(255, 'l'), true},
        {std::string(255, 'L'), std::string(254, 'L'), false},
        {std::string(254, 'L') + "X", std::string(254, 'L'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.registered.size()) + " / " + std::to_string(c.wanted.size()));
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = c.registered.c_str();
        ASSERT_NE(RegisterClassA(&windowClass), 0);
        const HWND window = CreateWindowExA(0, c.registered.c_str(), "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                            nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);

        // Fields in order: this process, no window found yet, the wanted class.
        WindowSearch search{GetCurrentProcessId(), nullptr, c.wanted.c_str()};
        // The launcher's own search callback, called directly on a window of this process, without
        // starting anything.
        EnumWindows(MainWindowEnumProc, reinterpret_cast<LPARAM>(&search));
        EXPECT_EQ(search.window, c.found ? window : nullptr);

        DestroyWindow(window);
        // The first two cases register the same name, so without unregistering the second
        // RegisterClassA would fail.
        UnregisterClassA(c.registered.c_str(), GetModuleHandleA(nullptr));
    }
}

TEST(ProcessLauncher, TerminatesAProgramWhoseWindowNeverComes)
{
    // Had the child exited by itself, its code would be 7; 0 shows the launcher ended it.
    ScopedEnvironment environment{{"STANDIN_ACCESS_MODE", "never"}, {"STANDIN_ACCESS_EXIT_CODE", "7"}};
    ScriptedLog log(0, nullptr);
    auto launcher = SmallLauncher("", log, 2);

    EXPECT_FALSE(launcher->StartAndWait("OMain"));

    EXPECT_EQ(log.lines, Concat({{LaunchedPrefix + std::to_string(launcher->ProcessId())}, Repeat(Checking, 2),
                                 {GiveUpLine(2)}}));
    ASSERT_EQ(WaitForSingleObject(launcher->Process(), 30000), WAIT_OBJECT_0);
    EXPECT_EQ(ExitCode(launcher->Process()), 0u) << "ended by the launcher, not by itself";
    // The id missing from a full process list confirms the child is gone.
    const std::vector<DWORD> running = RunningProcessIds();
    EXPECT_EQ(std::find(running.begin(), running.end(), launcher->ProcessId()), running.end());
    EXPECT_FALSE(IsAccessRunning());
}

TEST(ProcessLauncher, NoticesAProgramThatEndsBeforeItsWindow)
{
    // The program ends just before the search of the given number.
    for (const int endsBeforeSearch : {1, 3}) {
        SCOPED_TRACE(endsBeforeSearch);
        GoEvent go;
        ScopedEnvironment environment{
            {"STANDIN_ACCESS_GO_EVENT", go.name}, {"STANDIN_ACCESS_MODE", "exit"}, {"STANDIN_ACCESS_EXIT_CODE", "7"}};
        ScriptedLog log(endsBeforeSearch, [&](DWORD processId) {
            go.Set();
            ASSERT_TRUE(WaitForExit(processId));
        });
        auto launcher = SmallLauncher("", log, 10);

        EXPECT_FALSE(launcher->StartAndWait("OMain"));

        // The search whose line saw the child end does not count, so 3 gives GiveUpLine(2).
        const int searchesMade = endsBeforeSearch - 1;
        EXPECT_EQ(log.lines, Concat({{LaunchedPrefix + std::to_string(launcher->ProcessId())},
                                     Repeat(Checking, endsBeforeSearch),
                                     {"Wait timed out. Assuming process exited.", GiveUpLine(searchesMade)}}));
        // The child's own code 7 survives, so the launcher's give-up step does not change it.
        EXPECT_EQ(ExitCode(launcher->Process()), 7u) << "the late termination changes nothing";
    }
}

TEST(ProcessLauncher, FinalWaitLetsTheProgramRunOnOrWaitsForItsEnd)
{
    {
        SCOPED_TRACE("a short final wait leaves the program running");
        ScriptedLog log(0, nullptr);
        // No go event is set here and the search succeeds with polls to spare, so maxPolls 1500 is
        // only a ceiling.
        auto launcher = SmallLauncher("", log, 1500);
        // After the window is found, the 10 ms final wait ends before the child does.
        launcher->finalWaitMs = 10;
        EXPECT_TRUE(launcher->StartAndWait("OMain"));
        EXPECT_EQ(WaitForSingleObject(launcher->Process(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
        EndProcess(launcher->Process());
    }
    {
        SCOPED_TRACE("no limit: returns only once the program has ended");
        // The child exits on its own with code 5 after 300 ms, and INFINITE keeps StartAndWait
        // waiting until it has.
        ScopedEnvironment environment{{"STANDIN_ACCESS_LIFETIME_MS", "300"}, {"STANDIN_ACCESS_EXIT_CODE", "5"}};
        ScriptedLog log(0, nullptr);
        auto launcher = SmallLauncher("", log, 1500);
        launcher->finalWaitMs = INFINITE;
        EXPECT_TRUE(launcher->StartAndWait("OMain"));
        EXPECT_EQ(WaitForSingleObject(launcher->Process(), 0), WAIT_OBJECT_0);
        EXPECT_EQ(ExitCode(launcher->Process()), 5u);
        EXPECT_EQ(log.lines.back(), "Done waiting for process launch / main window.");
    }
}

TEST(ProcessLauncher, AStartThatFailsLogsNothing)
{
    ScriptedLog log(0, nullptr);
    // The folder does not exist, so the start must fail.
    auto launcher = NewProcessLauncher(FilePath(UniqueTempPath("missing"), "MSACCESS.EXE"), "", log);
    // What a launcher starts with before its caller sets it up.
    EXPECT_EQ(launcher->showCommand, 0);
    // Defaults give up to 30 searches at 1000 ms apart, about 30 seconds, before the launcher
    // gives up.
    EXPECT_EQ(launcher->pollIntervalMs, 1000u);
    EXPECT_EQ(launcher->maxPolls, 30);
    EXPECT_EQ(launcher->finalWaitMs, 1000u);
    {
        // Nobody sits at the launcher: the shell must not stop it with an error box.
        DialogBoxCloser boxes;
        EXPECT_FALSE(launcher->StartAndWait("OMain"));
        // DialogBoxCloser counts the boxes it had to close; zero means no box appeared.
        EXPECT_EQ(boxes.Closed(), 0);
    }
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(launcher->ProcessId(), 0u);
    // A failed start leaves no process id and no handle.
    EXPECT_EQ(launcher->Process(), nullptr);
}

TEST(ProcessLauncher, StartsWithItsOwnCopyOfPathAndArgumentsAndTheShowCommand)
{
    const std::string recordFile = UniqueTempPath("record");
    ScopedEnvironment environment{{"STANDIN_ACCESS_RECORD", recordFile}};
    // The program starts in our own current folder, not in its own.
    const ScopedCurrentFolder currentFolder("current");
    ScriptedLog log(0, nullptr);
    std::unique_ptr<ProcessLauncher> launcher;
    {
        // The caller's texts are gone before the start.
        std::string executable = StandInAccessPath();
        std::string arguments = "\"C:\\Data Files\\app.mdb\" /cmd \"a b\"";
        launcher = NewProcessLauncher(FilePath(executable), arguments, log);
        // Overwriting the caller's strings after construction proves the launcher kept its own
        // copies.
        executable.assign(executable.size(), 'x');
        arguments.assign(arguments.size(), 'y');
    }
    launcher->showCommand = SW_SHOWMINIMIZED;
    PollQuickly(*launcher);

    ASSERT_TRUE(launcher->StartAndWait("OMain"));

    const auto record = StandInAccessRecord::WaitFor(recordFile);
    ASSERT_TRUE(record);
    // Only the tail is checked: one blank and then the arguments exactly as given.
    const std::string expectedTail = " \"C:\\Data Files\\app.mdb\" /cmd \"a b\"";
    ASSERT_GE(record->commandLine.size(), expectedTail.size());
    EXPECT_EQ(record->commandLine.substr(record->commandLine.size() - expectedTail.size()), expectedTail)
        << record->commandLine;
    EXPECT_EQ(record->show, SW_SHOWMINIMIZED);
    // The child starts in the folder current for the test.
    EXPECT_EQ(record->folder, currentFolder.Path());
    EndProcess(launcher->Process());
    DeleteFileA(recordFile.c_str());
}

// From Vista on the program is started through the shell, so what it is started as follows the
// shell's rules: a document of a registered type starts the program its open command names.
// CreateProcessA starts program files only, so only the shell can start this made-up type.
TEST(ProcessLauncher, StartsThroughTheShellFromVistaOn)
{
    // The test requires Vista or later and fails on an earlier version.
    ASSERT_TRUE(OsVersion().isVistaOrLater);
    PlantedKeys keys;
    // A made-up extension is tied to a type whose open command runs the child on the document.
    keys.SetString(HKEY_CLASSES_ROOT, ".veltranestandin", "", "VeltraneTests.StandInDocument");
    keys.SetString(HKEY_CLASSES_ROOT, "VeltraneTests.StandInDocument\\shell\\open\\command", "",
                   Quoted(StandInAccessPath()) + " \"%1\"");
    ScratchFolder folder("shell-start");
    const std::string document = folder.MakeFile("app.veltranestandin");
    const std::string recordFile = UniqueTempPath("record");
    ScopedEnvironment environment{{"STANDIN_ACCESS_RECORD", recordFile}};
    ScriptedLog log(0, nullptr);
    // The launcher gets the document itself, not a program path.
    auto launcher = NewProcessLauncher(FilePath(document), "", log);
    PollQuickly(*launcher);

    ASSERT_TRUE(launcher->StartAndWait("OMain"));

    const auto record = StandInAccessRecord::WaitFor(recordFile);
    ASSERT_TRUE(record);
    EXPECT_NE(record->commandLine.find(document), std::string::npos) << record->commandLine;
    // The launch line names the file that was given, here the document, rather than a program.
    EXPECT_EQ(log.lines.front(),
              "app.veltranestandin launched with ProcessID: " + std::to_string(launcher->ProcessId()));
    EndProcess(launcher->Process());
    DeleteFileA(recordFile.c_str());
}
