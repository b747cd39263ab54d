#include "ProgramRun.h"

#include <stdexcept>
#include <vector>

namespace {

const char* const ProgressCaption = "Updating System Configuration, Please Wait...";
const char* const AppDefaults = "Software\\Wine\\AppDefaults\\VeltranePermissions.exe";

struct WindowSearch {
    DWORD processId;
    HWND dialog;
    ProgramRun* run;
};

BOOL CALLBACK FindProgressDialog(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId) {
        return TRUE;
    }
    char className[64] = {};
    char caption[128] = {};
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, caption, sizeof caption);
    if (std::string(className) == "#32770" && std::string(caption) == ProgressCaption) {
        search->dialog = window;
    } else if (std::string(className) == "VELTRANEPERMISSIONS" || std::string(caption) == "VeltranePermissions") {
        search->run->windowClass = className;
        search->run->windowTitle = caption;
        search->run->windowShown = search->run->windowShown || IsWindowVisible(window);
    }
    return TRUE;
}

std::string ReadWholeFile(const std::string& path)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {};
    }
    std::string text;
    std::vector<char> chunk(65536);
    DWORD read = 0;
    while (ReadFile(file, chunk.data(), static_cast<DWORD>(chunk.size()), &read, nullptr) && read > 0) {
        text.append(chunk.data(), read);
    }
    CloseHandle(file);
    return text;
}

}  // namespace

ProgramRun RunPermissionsProgram(const std::string& program, const std::string& commandLine)
{
    char folder[MAX_PATH + 1] = {};
    char outputPath[MAX_PATH + 1] = {};
    GetTempPathA(sizeof folder, folder);
    if (GetTempFileNameA(folder, "vpo", 0, outputPath) == 0) {
        throw std::runtime_error("no temporary file for the program's output");
    }
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    const HANDLE output = CreateFileA(outputPath, GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot open the program's output file");
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = output;
    std::string line = "\"" + program + "\"" + (commandLine.empty() ? "" : " " + commandLine);
    PROCESS_INFORMATION process = {};
    const BOOL started =
        CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    CloseHandle(output);
    ProgramRun run;
    if (!started) {
        DeleteFileA(outputPath);
        throw std::runtime_error("cannot start " + program + ": error " + std::to_string(GetLastError()));
    }
    CloseHandle(process.hThread);
    const DWORD started_at = GetTickCount();
    for (;;) {
        WindowSearch search = {process.dwProcessId, nullptr, &run};
        EnumWindows(FindProgressDialog, reinterpret_cast<LPARAM>(&search));
        // The program's one thread is busy repairing and answers no messages: only look.
        if (search.dialog != nullptr) {
            run.progressShown = true;
        }
        if (WaitForSingleObject(process.hProcess, 2) == WAIT_OBJECT_0) {
            break;
        }
        if (GetTickCount() - started_at > 120000) {
            TerminateProcess(process.hProcess, 0xDEAD);
            WaitForSingleObject(process.hProcess, 10000);
            break;
        }
    }
    run.finished = GetTickCount() - started_at <= 120000;
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hProcess);
    run.output = ReadWholeFile(outputPath);
    DeleteFileA(outputPath);
    return run;
}

ProgramSettings::ProgramSettings()
{
    RegDeleteTreeA(HKEY_CURRENT_USER, AppDefaults);
}

ProgramSettings::~ProgramSettings()
{
    RegDeleteTreeA(HKEY_CURRENT_USER, AppDefaults);
}

void ProgramSettings::Set(const std::string& subkey, const std::string& name, const std::string& value)
{
    const std::string key = subkey.empty() ? AppDefaults : std::string(AppDefaults) + "\\" + subkey;
    if (RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), name.c_str(), REG_SZ, value.c_str(),
                        static_cast<DWORD>(value.size() + 1)) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot set " + key + "\\" + name);
    }
}
