// The driver's own failures, in this process: a start timer that cannot be armed, and engine
// commands that throw.
#include <gtest/gtest.h>

#include <windows.h>

#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "aclcore/RepairTargets.h"
#include "driver/RepairDriver.h"

namespace {

// What the refusing SetTimer saw, and whether the program went on to wait in its loop.
HWND refusedWindow = nullptr;
WNDPROC programWindowProc = nullptr;
bool waitedInItsLoop = false;
constexpr UINT ProbeMessage = WM_APP + 1;

// Only a message loop dispatches the probe: a program that reaches it records that and is let
// go, so that this test fails instead of waiting for ever with it.
LRESULT CALLBACK ProbingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == ProbeMessage) {
        waitedInItsLoop = true;
        DestroyWindow(window);
        return 0;
    }
    return CallWindowProcA(programWindowProc, window, message, wParam, lParam);
}

UINT_PTR WINAPI RefusingSetTimer(HWND window, UINT_PTR, UINT, TIMERPROC)
{
    refusedWindow = window;
    programWindowProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ProbingWindowProc)));
    PostMessageA(window, ProbeMessage, 0, 0);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
}

TEST(DriverFailures, ATimerThatCannotBeArmedEndsTheProgramWithZero)
{
    int exitCode = -1;
    // On a thread of its own, whose queue the program's quit message leaves with it.
    std::thread program([&] { exitCode = RunRepairProgram(GetModuleHandleA(nullptr), "noprogress", RefusingSetTimer); });
    program.join();
    ASSERT_NE(refusedWindow, nullptr) << "the hidden window was never made";
    EXPECT_FALSE(waitedInItsLoop) << "the program waited for a timer that was never armed";
    EXPECT_EQ(exitCode, 0);
}

std::vector<std::string> commandsRun;

// Throws for the first target, for one in the middle (not a standard exception) and for the
// last one; runs the others as the engine would, without touching anything.
int ThrowingCommandRunner(const std::string& command)
{
    commandsRun.push_back(command);
    if (commandsRun.size() == 1) {
        throw std::bad_alloc();
    }
    if (commandsRun.size() == 100) {
        throw 42;
    }
    if (commandsRun.size() == RepairTargetsFromTable().size()) {
        throw std::runtime_error("the last key");
    }
    return 0;
}

TEST(DriverFailures, ACommandThatThrowsFailsItsTargetAndTheRunGoesOn)
{
    commandsRun.clear();
    EXPECT_NO_THROW(RepairRegistryKeys(ThrowingCommandRunner));
    std::vector<std::string> expected;
    for (const RepairTarget& target : RepairTargetsFromTable()) {
        expected.push_back(AclCommandForKey(target.key, target.root));
    }
    EXPECT_EQ(commandsRun.size(), expected.size());
    EXPECT_TRUE(commandsRun == expected) << "every target once, in order";
}

}  // namespace
