// The road of one run: the one-shot modes, or the launch with its discovery, registry
// preparation, supervision of Access and the write-back of the captured values.
#include <windows.h>

#include <optional>
#include <string>

#include "carrier/PermissionsProgram.h"
#include "core/AccessCommandLine.h"
#include "core/RegistryValueSet.h"
#include "discovery/AccessLocations.h"
#include "discovery/RuntimeCreator.h"
#include "process/IsAccessRunning.h"
#include "strategy/Veltrane.h"
#include "system/Environment.h"
#include "system/SpecialFolders.h"
#include "trust/TrustedLocations.h"

namespace {

constexpr int FirstTrustedFolderYear = 2007;
constexpr int FirstYearOfLongerWindowSearch = 2003;
constexpr int LongerWindowSearchPolls = 60;
constexpr DWORD LastVersionWithoutOpenKeys = 4;

const char* const ObjectLibraryRows[] = {
    "Access.Application\\CurVer",
    "Access.Application\\CLSID",
    "TypeLib\\{4AFFC9A0-5F99-101B-AF4E-00AA003F0F07}\\9.0",
    "TypeLib\\{4AFFC9A0-5F99-101B-AF4E-00AA003F0F07}\\9.0\\0\\win32",
};

}  // namespace

// Scope guard of the road: from the capture on, an exception that leaves the road writes the
// captured values back, and lets the edition undo what it keeps outside them (AfterRestore),
// before the exception goes on to the worker. The strategy outlives the guard (the guard is a
// local of the strategy's own PerformLaunch), and each step runs at most once, so values that
// Finish deliberately left out, or already wrote, are never written a second time.
class Veltrane::WriteBackGuard {
public:
    explicit WriteBackGuard(Veltrane& strategy) : strategy(strategy) {}
    ~WriteBackGuard()
    {
        // Nothing may leave a destructor that runs while an exception unwinds.
        try {
            if (strategy.savedValuesPending) {
                strategy.log->Write("Restoring registry keys");
                strategy.WriteBackSavedValues();
            }
        } catch (...) {
        }
        try {
            strategy.RunAfterRestoreOnce();
        } catch (...) {
        }
    }
    WriteBackGuard(const WriteBackGuard&) = delete;
    WriteBackGuard& operator=(const WriteBackGuard&) = delete;

private:
    Veltrane& strategy;
};

void Veltrane::WriteBackSavedValues()
{
    if (!savedValuesPending) {
        return;
    }
    // Cleared first: a write-back that fails part way must not be started again.
    savedValuesPending = false;
    for (const RegistryValue& value : savedValues.values) {
        value.WriteToRegistry();
    }
}

void Veltrane::RunAfterRestoreOnce()
{
    if (!afterRestorePending) {
        return;
    }
    afterRestorePending = false;
    AfterRestore();
}

void Veltrane::PerformLaunch()
{
    if (RunOneShotModes()) {
        return;
    }
    ReadAccessCommandLine();
    std::optional<FilePath> executable = FindAccess();
    if (!executable) {
        WarnAccessNotFound();
        return;
    }
    ApplyUncapturedSettings();
    // From the capture on, a throw still writes the captured values back.
    WriteBackGuard writeBack(*this);
    CaptureAndPrepare(*executable);
    StartAccess(*executable);
    Finish();
}

bool Veltrane::RunOneShotModes()
{
    if (options->capture) {
        Capture();
    } else if (options->restore) {
        Restore();
    }
    bool trustedFolderSet = false;
    if (GetVersion() >= FirstTrustedFolderYear) {
        trustedFolderSet = TrustCommandLineFolder();
    }
    if (options->openKeys) {
        OpenKeys();
    }
    if (!options->capture && !options->restore && !options->openKeys && !trustedFolderSet) {
        return false;
    }
    log->Write("Exiting Veltrane because we did one of the following:");
    log->Write("capture values, restore values, open keys, set trusted folder location.");
    PostCloseToWindow();
    return true;
}

void Veltrane::ReadAccessCommandLine()
{
    ReadCommandLineAndTitle();
    if (options->windowsProfile) {
        UseWindowsProfile(accessCommandLine);
    }
    log->Write(".mdb default: " + GetMdbDefault());
}

std::optional<FilePath> Veltrane::FindAccess()
{
    AccessLocations locations(*log);
    locations.Discover();
    std::string fullPath;
    const bool fullFound = locations.FindFullInstall(GetVersion(), fullPath);
    std::string runtimePath;
    const bool runtimeFound = FindRuntime(runtimePath);
    if (runtimeFound) {
        return FilePath(runtimePath);
    }
    if (fullFound) {
        return FilePath(fullPath);
    }
    return std::nullopt;
}

void Veltrane::WarnAccessNotFound()
{
    const std::string year = GetVersionString();
    const std::string text = "Unable to find the Access " + year + " runtime or full install.\n" +
                             "The most likely cause is that the " + year +
                             " Runtime installer failed to install properly.";
    MessageBoxA(nullptr, text.c_str(), "Veltrane Warning", MB_OK | MB_ICONWARNING);
    PostCloseToWindow();
}

void Veltrane::ApplyUncapturedSettings()
{
    DisableGraphicsFilterProgress();
    registry.SetDword(HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\9.0\\Access", "UserData", 1);
    DeleteDdeExecKeys();
}

void Veltrane::CaptureAndPrepare(const FilePath& executable)
{
    savedValuesPending = true;
    afterRestorePending = true;
    SaveDefaultRegistrySettings();

    curVerBefore = GetCurVer();
    log->Write("Access.Application\\CurVer (before switch) = " + curVerBefore);
    curVerAfter = Prepare(FilePath(executable.ParentDirectory()));
    log->Write("Access.Application\\CurVer (after switch) = " + curVerAfter);
}

void Veltrane::StartAccess(FilePath executable)
{
    if (!options->GetSecFile().empty()) {
        UseQuorbel(executable);
    }
    if (!executable.IsExistingFile()) {
        return;
    }
    log->Write("Getting ready to launch Access: " + executable.ToString() + "\r\n\twith command line: " +
               accessCommandLine);
    ExpandEnvironment(accessCommandLine);
    log->Write("Command line after env replacement: " + accessCommandLine);
    LaunchAndWait(executable, accessCommandLine);
}

void Veltrane::PostCloseToWindow()
{
    if (window) {
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
}

void Veltrane::Capture()
{
    log->Write("-capture");
    RegistryValueSet file(true, *log);
    AddDefaultRegistryValues(file);
    file.CaptureAll();
}

void Veltrane::Restore()
{
    log->Write("-restore");
    RegistryValueSet file(true, *log);
    AddDefaultRegistryValues(file);
    file.LoadCaptureFile();
    for (const RegistryValue& value : file.values) {
        value.WriteToRegistry();
    }
    while (IsAccessRunning()) {
        // With only an OK button every answer is IDOK; anything else means the box never showed
        // (no interactive desktop, an owner window that is gone). Asking again would only list
        // the processes over and over for as long as Access runs, and the values are back already.
        if (MessageBoxA(window, "Please close down Access and then click OK to continue.", "MSAccess is running",
                        MB_OK) != IDOK) {
            const DWORD error = GetLastError();
            log->Write("Couldn't show the box that asks to close Access (error " + std::to_string(error) +
                       "); not waiting for Access to close.");
            return;
        }
    }
}

bool Veltrane::TrustCommandLineFolder()
{
    const std::string folder = options->GetTrustedFolder();
    if (folder.empty()) {
        return false;
    }
    log->Write(GetVersionString() + " - setting trusting folder location to: " + folder);
    TrustedLocations(*log).SetTrustedFolderLocation(folder, options->subfolders, GetVersion());
    return true;
}

void Veltrane::OpenKeys()
{
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    // Unreadable counts as a current Windows: the repair is asked for, so it runs.
    if (GetVersionExA(&version) && version.dwMajorVersion <= LastVersionWithoutOpenKeys) {
        return;
    }
    log->Write("-openkeys");
    PermissionsProgram program(TempDirectory());
    program.RunAndWait(!options->noProgress);
}

bool Veltrane::FindRuntime(std::string& path)
{
    const std::shared_ptr<IAccessRuntime> runtime = RuntimeCreator(*log).Create(GetVersion());
    const std::string found = runtime->GetPath(options->languageId);
    if (!found.empty() && FilePath(found).IsExistingFile()) {
        log->Write("The Access " + GetVersionString() + " runtime was found!");
        path = found;
        return true;
    }
    log->Write(found + " does not exist.  Will try full version instead!");
    return false;
}

void Veltrane::LaunchAndWait(const FilePath& executable, const std::string& commandLine)
{
    launcher = NewProcessLauncher(executable, commandLine, *log);
    launcher->showCommand = options->showCommand;
    if (GetVersion() >= FirstYearOfLongerWindowSearch) {
        launcher->maxPolls = LongerWindowSearchPolls;
    }
    launcher->finalWaitMs = options->waitMs == 0 ? INFINITE : static_cast<DWORD>(options->waitMs);
    const bool found = launcher->StartAndWait(GetMainWindowClass());
    log->Write(found ? "Found main Access window - shutting down" : "Timed Out - main Access window not found!");
}

void Veltrane::Finish()
{
    KeepObjectLibraryIfNewer();
    log->Write("Restoring registry keys");
    WriteBackSavedValues();
    RunAfterRestoreOnce();
    if (options->waitForAccessToClose && launcher && launcher->Process() != nullptr) {
        WaitForSingleObject(launcher->Process(), INFINITE);
    }
    if (window) {
        log->Write("Exiting application");
        PostCloseToWindow();
    }
}

void Veltrane::KeepObjectLibraryIfNewer()
{
    if (!KeepsObjectLibrary(curVerBefore, curVerAfter)) {
        return;
    }
    log->Write("Not setting back object library");
    for (const char* key : ObjectLibraryRows) {
        savedValues.Remove(key);
    }
}
