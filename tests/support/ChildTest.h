#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

// Some cases need a process of their own: Wine reads a program's Windows version and its
// libraries' load order when the program starts, and a library planted beside a program needs
// the program in that folder. The parent runs one test of this same program again in a child
// and reads what the child reported.

struct ChildTestRun {
    // The test to run in the child, as a --gtest_filter pattern ("Suite.Name", "Suite.*").
    std::string test;
    // The folder the program is copied to, under the name "<own name>_child.exe"; empty: a
    // folder of the run's own in the temporary folder.
    std::string folder;
    // Wine's name for the Windows version the child sees ("winxp", "win2k", "nt40", "win98",
    // "vista", ...); empty leaves the prefix's own. The child reads it with ChildWindowsVersion.
    std::string windowsVersion;
    // Wine's load order for single libraries in the child: {"msi", ""} disables msi.dll,
    // {"msi", "native,builtin"} prefers a file found on the search path to Wine's own. (A
    // WINEDLLOVERRIDES given to a child does not reach Wine's loader.)
    std::vector<std::pair<std::string, std::string>> dllOverrides;
    // Environment variables added for the child.
    std::vector<std::pair<std::string, std::string>> environment;
    DWORD timeoutMs = 120000;
};

struct ChildTestResult {
    DWORD exitCode = 0;  // 0 when every test the child ran passed
    std::string report;  // the lines the child gave ReportFromChild, each ended by "\n"
};

// Copies this program, sets Wine's per-program settings for the copy's name (taken away again
// afterwards), runs the test in it with this process's console, and waits for it. Throws when
// the child could not start, did not finish in time, or reported nothing.
ChildTestResult RunChildTest(const ChildTestRun& run);

// Whether this process is such a child: tests meant only for a child skip themselves otherwise.
bool IsChildProcess();
// The Windows version the parent asked for; empty outside a child or when it asked for none.
std::string ChildWindowsVersion();
// Adds one line to the child's report.
void ReportFromChild(const std::string& line);
