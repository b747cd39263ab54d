// The shell's own handling of its worker, with launches that a test controls.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>

#include "DesktopLog.h"
#include "app/LauncherApp.h"
#include "win32/UniqueHandle.h"

namespace {

// Runs the app and gives the message of the exception it lets out, or "(no failure)" when Run
// returns. Only std::exception is caught here.
std::string RunExpectingFailure(LauncherApp& app)
{
    try {
        app.Run();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no failure)";
}

TEST(LauncherApp, LaunchEndsTheRunByPostingClose)
{
    int launches = 0;
    int seenVersion = 0;
    std::string seenRest;
    // The launch runs with the options parsed from "-WAIT=3 db.mdb": the wait value is taken out,
    // and only "db.mdb" is left as the rest of the command line.
    LauncherApp app(GetModuleHandleA(nullptr), "-WAIT=3 db.mdb", [&](LaunchContext& context) {
        ++launches;
        seenVersion = context.version;
        seenRest = context.options.GetParsedCommandLine();
        EXPECT_EQ(context.options.waitMs, 3);
        // There is no -LOGGING on this command line, so the log is off.
        EXPECT_FALSE(context.log.IsEnabled());
        // The launcher's one window stays hidden: no window on screen, no taskbar button.
        EXPECT_FALSE(IsWindowVisible(context.window));
        char className[64] = {};
        GetClassNameA(context.window, className, sizeof className);
        EXPECT_STREQ(className, "VeltraneClass");
        char title[64] = {};
        GetWindowTextA(context.window, title, sizeof title);
        EXPECT_STREQ(title, "Veltrane");
        // The launch itself ends the run by posting WM_CLOSE to the hidden window, and Run then
        // returns 0.
        PostMessageA(context.window, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(seenRest, "db.mdb");
    // The version handed to the launch is only checked to be nonzero.
    EXPECT_NE(seenVersion, 0);
}

TEST(LauncherApp, ExceptionInTheLaunchFailsTheRun)
{
    LauncherApp app(GetModuleHandleA(nullptr), "db.mdb", [&](LaunchContext&) {
        // The exception thrown in the launch comes out of Run with its message unchanged.
        throw std::runtime_error("Registry went away");
    });
    EXPECT_EQ(RunExpectingFailure(app), "Registry went away");
}

TEST(LauncherApp, FailedRunStillClosesItsLogBlock)
{
    const std::string logPath = DesktopLogPath();
    DeleteFileA(logPath.c_str());
    {
        LauncherApp app(GetModuleHandleA(nullptr), "-LOGGING db.mdb", [&](LaunchContext& context) {
            // While the run holds its log, others may read it but no one else may write to it.
            const FileHandle reader(CreateFileA(logPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            EXPECT_TRUE(reader);
            const FileHandle writer(CreateFileA(logPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            // GetLastError is read right after the refused open, before any other call can change
            // it.
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
            EXPECT_FALSE(writer);
            context.log.Write("Launching");
            throw std::runtime_error("Registry went away");
        });
        EXPECT_EQ(RunExpectingFailure(app), "Registry went away");
    }
    // Read after the app is destroyed at the end of the block above, so its own writes are
    // finished.
    std::ifstream in(logPath, std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Everything from the launch's own line on: the failure is logged as "Unexpected error: ...",
    // then the separator and two empty lines close the block.
    EXPECT_EQ(log.substr(log.find("Launching")),
              "Launching\r\nUnexpected error: Registry went away\r\n" + LogSeparator + "\r\n\r\n\r\n");
    // Closed first, so this test holds no handle on the file when it is deleted.
    in.close();
    DeleteFileA(logPath.c_str());
}

TEST(LauncherApp, ExceptionOfAnyTypeStillEndsTheRun)
{
    LauncherApp app(GetModuleHandleA(nullptr), "db.mdb", [&](LaunchContext&) {
        // A thrown value that is not a std::exception is reported by Run as "Unknown error.".
        throw 42;
    });
    EXPECT_EQ(RunExpectingFailure(app), "Unknown error.");
}

TEST(LauncherApp, NoWorkerThreadFailsTheRun)
{
    bool launched = false;
    // The fourth argument replaces thread creation. Returning null with ERROR_NOT_ENOUGH_MEMORY
    // (8) makes Run fail with that code in its message, and the launch never runs.
    LauncherApp app(
        GetModuleHandleA(nullptr), "db.mdb", [&](LaunchContext&) { launched = true; },
        [](LPTHREAD_START_ROUTINE, void*, DWORD*) -> HANDLE {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        });
    EXPECT_EQ(RunExpectingFailure(app), "Couldn't start the launch thread (error 8).");
    EXPECT_FALSE(launched);
}

// A close from outside and a forged start tick while the launch runs: the launch finishes,
// only one worker ever starts, and the window goes when the launch has posted its own close.
TEST(LauncherApp, OutsideCloseAndForgedTimerWaitForTheLaunch)
{
    // Manual-reset events, unsignalled at first. The first tells the outsider that the launch is
    // under way; the second holds the launch until the outsider's messages have been handled.
    const KernelHandle launchStartedEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    const KernelHandle mayFinishEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    const HANDLE launchStarted = launchStartedEvent.Get();
    const HANDLE mayFinish = mayFinishEvent.Get();
    std::atomic<int> launches{0};
    std::atomic<bool> finished{false};
    LauncherApp app(GetModuleHandleA(nullptr), "db.mdb", [&](LaunchContext& context) {
        ++launches;
        SetEvent(launchStarted);
        // The 30 second limit keeps a broken test from hanging without end.
        WaitForSingleObject(mayFinish, 30000);
        finished = true;
        PostMessageA(context.window, WM_CLOSE, 0, 0);
    });
    std::thread outsider([&] {
        // A failing ASSERT in this thread ends only this lambda, not the test.
        ASSERT_EQ(WaitForSingleObject(launchStarted, 30000), WAIT_OBJECT_0);
        HWND window = app.Window();
        // Sent, not posted: each call returns once the window has handled the message, so the
        // checks below see its effect without waiting for a guessed time.
        SendMessageA(window, WM_TIMER, 1, 0);
        SendMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_TRUE(IsWindow(window)) << "the window must stay while the launch runs";
        // A second forged tick, after the refused close, still starts no worker, as the single
        // launch counted at the end shows.
        SendMessageA(window, WM_TIMER, 1, 0);
        SetEvent(mayFinish);
    });
    // Run returns only after the launch has posted its own close; the outsider is joined
    // afterwards.
    EXPECT_EQ(app.Run(), 0);
    outsider.join();
    EXPECT_TRUE(finished);
    EXPECT_EQ(launches, 1);
}

TEST(LauncherApp, EndSessionQueriesAreAnsweredWithOne)
{
    LRESULT query = 0;
    LRESULT end = 0;
    LauncherApp app(GetModuleHandleA(nullptr), "db.mdb", [&](LaunchContext& context) {
        // Sent from the launch thread, so each call waits until the window's thread has handled
        // the message, and then gives its result.
        query = SendMessageA(context.window, WM_QUERYENDSESSION, 0, 0);
        // FALSE says the session is not ending, so the run goes on to its own close.
        end = SendMessageA(context.window, WM_ENDSESSION, FALSE, 0);
        PostMessageA(context.window, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(query, 1);
    EXPECT_EQ(end, 1);
}

}  // namespace
