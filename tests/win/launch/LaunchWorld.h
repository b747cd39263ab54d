#pragma once

// A machine for whole launcher runs: the stand-in Access installed where the launcher looks for
// Access (as a full installation and as a runtime), the registry's Access values planted and
// exported, the launcher started exactly as a shortcut would start it, and what a user could see
// afterwards: exit code, boxes, the log on the desktop, the registry, the files.

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ProcessRunner.h"
#include "RawRegistry.h"
#include "ScopedEnvironmentVariable.h"
#include "StandInAccessRecord.h"
#include "win32/UniqueHandle.h"

// One launcher program and the Access edition it was built for.
struct Edition {
    int year;
    std::string program;  // file name in the build's bin folder
    std::string progId;   // "Access.Application.12"
};

// The shipped Veltrane.exe (the build's default edition); the shipped launcher of any edition
// (bin/editions/<year>/Veltrane.exe); and the test builds of 2003 and 2007, which carry the
// stand-in permissions program.
Edition ShippedEdition();
Edition EditionLauncher(int year);
Edition TestEdition(int year);

// A value as stored (RawRegistry.h), for a person to read: its type and data, or "(none)".
std::string Describe(const RawValue& value);
// Same presence, type and bytes.
bool Same(const RawValue& a, const RawValue& b);

// A registry value by root, key and name; "" is the default value.
struct ValueName {
    HKEY root;
    std::string key;
    std::string name;
};
std::string Describe(const ValueName& name);

// The shared raw registry calls, for a ValueName.
RawValue ReadRaw(const ValueName& name);
void WriteString(const ValueName& name, const std::string& text);
void WriteDword(const ValueName& name, DWORD number);
void DeleteValue(const ValueName& name);

// Every value a launch of the edition captures: the table's rows and, for 2007, Office 12's three
// language values.
std::vector<ValueName> CapturedValues(int year);
using Snapshot = std::vector<RawValue>;
Snapshot Export(const std::vector<ValueName>& names);
// The lines "<value>: before <...>, after <...>" for each value that differs.
std::vector<std::string> Differences(const std::vector<ValueName>& names, const Snapshot& before, const Snapshot& after);

class LaunchWorld {
public:
    explicit LaunchWorld(Edition edition);
    ~LaunchWorld();
    LaunchWorld(const LaunchWorld&) = delete;
    LaunchWorld& operator=(const LaunchWorld&) = delete;

    const Edition& edition() const { return edition_; }
    // C:\LaunchWorld: everything the world puts on disk lies below it.
    static std::string Root();

    // Copies the stand-in Access into Root()\<folder> as MSACCESS.EXE, with an object library
    // MSACC.OLB beside it; returns the executable's path.
    std::string InstallStandIn(const std::string& folder);
    // The edition's full installation: its ProgID's shell open command names the executable.
    void RegisterFullInstall(const std::string& executable);
    // The edition's runtime, as Windows Installer records it.
    void RegisterRuntime(const std::string& executable);
    // Both, each its own copy: Root()\Full and Root()\Runtime. Returns {full, runtime}.
    std::pair<std::string, std::string> InstallBoth();

    // Plants a value in every captured row (texts and, every fifth row, numbers), with CurVer and
    // .mdb as a machine with Access would have them.
    void PlantCapturedValues(const std::string& curVer = "Access.Application.14");

    // The stand-in's behaviour for the next runs (README of the stand-in).
    void StandIn(const std::string& variable, const std::string& value);
    // The values the stand-in writes down when it starts, as "ROOT\key|name".
    void WatchValues(const std::vector<std::string>& entries);
    std::string RecordPath() const;
    std::optional<StandInAccessRecord> Record() const;

    // Runs the launcher with these arguments (the text after its path) and answers its boxes.
    RunResult Run(const std::string& arguments, std::function<BoxAnswer(const MessageBoxRecord&)> answer = {},
                  std::function<void(DWORD)> whileRunning = {}, DWORD timeoutMs = 120000);

    // The log on the desktop, "" when there is none.
    static std::string Log();
    static std::string LogPath();
    static std::string TempFolder();

    // Ends every stand-in Access that still runs; the count ended.
    static int EndStandIns();
    // Whether a stand-in Access runs.
    static bool StandInRunning();
    // Starts the stand-in Access at this path by itself, as a user would have started Access, and
    // returns its process once the launcher's own check sees it running.
    static KernelHandle StartStandInByItself(const std::string& executable);

    // Removes everything the world or a launch may have left: planted and prepared registry keys,
    // files, the log, the capture file, the stand-in's settings.
    void Clean();

private:
    Edition edition_;
    ScopedEnvironment environment;  // the stand-in's settings
};

// True when text holds every one of lines, in this order, each as a whole line of the log.
::testing::AssertionResult LinesInOrder(const std::string& log, const std::vector<std::string>& lines);
