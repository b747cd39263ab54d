// The launcher program's run when its command line is empty or its hidden window cannot be had:
// the failure is told in the warning box, the run ends with exit code -1, and a -LOGGING block is
// closed before the box.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "DesktopLog.h"
#include "DialogBoxCloser.h"
#include "TempFiles.h"
#include "app/LauncherMain.h"

namespace {

const char* const WindowClass = "VeltraneClass";

// A class of the launcher's window name registered first for the same module, so the launcher's
// own registration is refused.
class ClassTakenFirst {
public:
    ClassTakenFirst()
    {
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = WindowClass;
        registered = RegisterClassExA(&windowClass) != 0;
    }
    ~ClassTakenFirst() { UnregisterClassA(WindowClass, GetModuleHandleA(nullptr)); }
    ClassTakenFirst(const ClassTakenFirst&) = delete;
    ClassTakenFirst& operator=(const ClassTakenFirst&) = delete;

    bool registered = false;
};

// Refuses, on this thread, the creation of every window of the launcher's class.
class WindowCreationRefused {
public:
    WindowCreationRefused() : hook(SetWindowsHookExA(WH_CBT, Refuse, nullptr, GetCurrentThreadId())) {}
    ~WindowCreationRefused() { UnhookWindowsHookEx(hook); }
    WindowCreationRefused(const WindowCreationRefused&) = delete;
    WindowCreationRefused& operator=(const WindowCreationRefused&) = delete;

    HHOOK hook;

private:
    static LRESULT CALLBACK Refuse(int code, WPARAM window, LPARAM details)
    {
        if (code == HCBT_CREATEWND) {
            char className[256] = {};
            GetClassNameA(reinterpret_cast<HWND>(window), className, sizeof className);
            if (std::string(className) == WindowClass) {
                return 1;
            }
        }
        return CallNextHookEx(nullptr, code, window, details);
    }
};

// The icon of the one box this process has open, as the box's icon control holds it.
HICON IconOfOpenBox()
{
    for (HWND box : FindMessageBoxes(GetCurrentProcessId())) {
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (const auto icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0))) {
                return icon;
            }
        }
    }
    return nullptr;
}

struct ProgramRun {
    int exitCode = 0;
    std::vector<MessageBoxRecord> boxes;
    std::vector<HICON> icons;
    std::string logWhenTheBoxShowed;
    std::string logAfterwards;
};

ProgramRun RunProgram(const char* commandLine)
{
    DeleteFileA(DesktopLogPath().c_str());
    ProgramRun run;
    {
        DialogBoxCloser closer(
            [&](const MessageBoxRecord&) {
                run.logWhenTheBoxShowed = ReadFileText(DesktopLogPath());
                run.icons.push_back(IconOfOpenBox());
            });
        run.exitCode = RunLauncherProgram(GetModuleHandleA(nullptr), commandLine);
        run.boxes = closer.Boxes();
    }
    run.logAfterwards = ReadFileText(DesktopLogPath());
    DeleteFileA(DesktopLogPath().c_str());
    return run;
}

// A box of the program's own refusals: caption "Veltrane", the warning icon, one OK button.
void ExpectWarningBox(const ProgramRun& run, const std::string& text)
{
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].caption, "Veltrane");
    EXPECT_EQ(run.boxes[0].text, text);
    EXPECT_EQ(run.boxes[0].buttons, std::vector<std::string>{"OK"});
    ASSERT_EQ(run.icons.size(), 1u);
    EXPECT_EQ(run.icons[0], LoadIconA(nullptr, IDI_WARNING)) << "another icon than the warning";
}

void ExpectFailureTold(const ProgramRun& run, const std::string& failure)
{
    EXPECT_EQ(run.exitCode, -1);
    ExpectWarningBox(run, "The application encountered an unexpected error: " + failure);
    // One block, opened by the start and closed before the box showed.
    const std::string ending = "Command line: -LOGGING db.mdb\r\n" + LogSeparator + "\r\n\r\n\r\n";
    EXPECT_EQ(run.logWhenTheBoxShowed.rfind(LogSeparator + "\r\nVeltrane_", 0), 0u) << run.logWhenTheBoxShowed;
    ASSERT_GE(run.logWhenTheBoxShowed.size(), ending.size());
    EXPECT_EQ(run.logWhenTheBoxShowed.substr(run.logWhenTheBoxShowed.size() - ending.size()), ending)
        << run.logWhenTheBoxShowed;
    EXPECT_EQ(run.logAfterwards, run.logWhenTheBoxShowed);
}

TEST(LauncherProgram, AnEmptyCommandLineIsRefusedInAWarningBox)
{
    const ProgramRun run = RunProgram("");
    EXPECT_EQ(run.exitCode, -1);
    ExpectWarningBox(run, "Invalid Command line");
    EXPECT_EQ(run.logAfterwards, "");
}

TEST(LauncherProgram, AWindowClassThatCannotBeRegisteredEndsTheRun)
{
    const ClassTakenFirst taken;
    ASSERT_TRUE(taken.registered);
    ExpectFailureTold(RunProgram("-LOGGING db.mdb"), "Couldn't register main window class.");
}

TEST(LauncherProgram, AWindowThatCannotBeCreatedEndsTheRun)
{
    const WindowCreationRefused refused;
    ASSERT_NE(refused.hook, nullptr);
    ExpectFailureTold(RunProgram("-LOGGING db.mdb"), "Couldn't create main window!");
}

}  // namespace
