#include "system/OsVersion.h"

#include <shellapi.h>

#include <string>
#include <utility>
#include <vector>

#include "win32/SystemLibrary.h"

namespace {

using GetProcessIdFunction = DWORD(WINAPI*)(HANDLE);

}  // namespace

OsVersion::OsVersion()
{
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof info;
    if (GetVersionExA(&info) == TRUE) {
        isVistaOrLater = info.dwMajorVersion >= 6;
        isWin9x = info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
    }
}

DWORD OsVersion::LaunchProcess(const char* file, const char* parameters, KernelHandle& process,
                               int showCommand) const
{
    process.Reset();
    if (file == nullptr) {
        return 0;
    }
    return isVistaOrLater ? LaunchThroughShell(file, parameters, process, showCommand)
                          : LaunchDirectly(file, parameters, process, showCommand);
}

DWORD OsVersion::LaunchThroughShell(const char* file, const char* parameters, KernelHandle& process,
                                    int showCommand) const
{
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpFile = file;
    info.lpParameters = parameters;
    info.nShow = showCommand;
    if (!ShellExecuteExA(&info)) {
        return 0;
    }
    KernelHandle started(info.hProcess);

    // GetProcessId exists from XP SP1 on; looked up by name so the program still loads on
    // systems that lack it (they take the other branch).
    // kernel32 is loaded with every program; this only asks it.
    const auto getProcessId =
        ProcAddress<GetProcessIdFunction>(GetModuleHandleA("Kernel32.dll"), "GetProcessId");
    if (getProcessId == nullptr || !started) {
        return 0;
    }
    const DWORD id = getProcessId(started.Get());
    process = std::move(started);
    return id;
}

DWORD OsVersion::LaunchDirectly(const char* file, const char* parameters, KernelHandle& process,
                                int showCommand) const
{
    // CreateProcessA may write into the command line, so it gets a buffer of its own, sized from
    // the text.
    std::string commandLine = std::string("\"") + file + "\"";
    if (parameters != nullptr) {
        commandLine += " ";
        commandLine += parameters;
    }
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back('\0');

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showCommand);
    PROCESS_INFORMATION information = {};
    if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                        &startup, &information)) {
        return 0;
    }
    // We never use the first thread; both handles are ours to close.
    const KernelHandle thread(information.hThread);
    process = KernelHandle(information.hProcess);
    return information.dwProcessId;
}
