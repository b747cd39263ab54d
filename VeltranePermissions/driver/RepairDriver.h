#pragma once

#include <windows.h>

// The frame of the permissions program: a hidden window whose one-shot timer runs the whole
// repair, with a progress dialog unless the command line asked for none.

// Runs the program; returns its exit code, always 0.
int RunRepairProgram(HINSTANCE instance, const char* commandLine);

// Whether a command line hides the progress dialog: exactly "noprogress" in any letter case.
bool HidesProgress(const char* commandLine);

ATOM RegisterRepairWindowClass(HINSTANCE instance);
bool CreateRepairWindow(HINSTANCE instance);
LRESULT CALLBACK RepairWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ProgressDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The whole repair: every target of the shared table, one engine command each.
void RepairRegistryKeys();
