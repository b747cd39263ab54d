#pragma once

#include <windows.h>

#include <string>

#include "engine/RunAclCommand.h"

// The frame of the permissions program: a hidden window whose one-shot timer runs the whole
// repair, with a progress dialog unless the command line asked for none.

// The program arms its start timer through SetTimer and runs one engine command per target
// through RunAclCommand; tests hand in stand-ins that fail or throw.
using TimerSetter = UINT_PTR(WINAPI*)(HWND window, UINT_PTR id, UINT periodMs, TIMERPROC procedure);
using AclCommandRunner = int (*)(const std::string& command);

// Runs the program; returns its exit code, always 0.
int RunRepairProgram(HINSTANCE instance, const char* commandLine, TimerSetter setTimer = SetTimer);

// Whether a command line hides the progress dialog: exactly "noprogress" in any letter case.
bool HidesProgress(const char* commandLine);

ATOM RegisterRepairWindowClass(HINSTANCE instance);
// False when the window cannot be made or its timer cannot be armed: either ends the program.
bool CreateRepairWindow(HINSTANCE instance, TimerSetter setTimer = SetTimer);
LRESULT CALLBACK RepairWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ProgressDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The whole repair: every target of the shared table, one engine command each. A command that
// throws fails its own target only.
void RepairRegistryKeys(AclCommandRunner runCommand = RunAclCommand);
