/*
 * Runs a single test of this same program in a child process and collects what it reports.
 * RunChildTest copies the running executable into a folder under a fixed name, writes per-program
 * DllOverrides for that name under HKEY_CURRENT_USER, and starts the copy with a gtest filter and
 * an environment naming a report file. The child detects that variable through IsChildProcess and
 * appends lines with ReportFromChild. The parent waits up to 30 seconds, reads the report, and
 * removes both the file and the load-order key.
 */
#include "ChildProcess.h"

#include <windows.h>

#include <stdexcept>

namespace {

const char* const ReportVariable = "VELTRANE_CHILD_REPORT";

std::string Variable(const char* name)
{
    // With no buffer, the call returns the length including the NUL, so a variable set to empty
    // gives 1 and ends up as "".
    const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0) {
        return {};
    }
    std::string value(size, '\0');
    const DWORD length = GetEnvironmentVariableA(name, value.data(), size);
    // If the variable grew between the two calls, length is not below size and the result is
    // empty.
    value.resize(length < size ? length : 0);
    return value;
}

std::string EnvironmentBlock(const std::string& addition)
{
    std::string block;
    char* strings = GetEnvironmentStringsA();
    // The block is a run of NUL-terminated entries ending in an empty one; each step skips an
    // entry and its NUL.
    for (const char* entry = strings; *entry != '\0'; entry += std::char_traits<char>::length(entry) + 1) {
        block += entry;
        block += '\0';
    }
    FreeEnvironmentStringsA(strings);
    block += addition;
    block += '\0';
    block += '\0';
    return block;
}

const char* const ChildName = "discovery_child.exe";

// Wine's per-program settings for the child, removed again when the child has run.
class ChildLoadOrder {
public:
    explicit ChildLoadOrder(const std::vector<DllOverride>& overrides)
    {
        const std::string key = std::string(AppDefaults) + "\\" + ChildName + "\\DllOverrides";
        // Clears earlier settings for the child's name first, so only the given overrides apply.
        RegDeleteTreeA(HKEY_CURRENT_USER, (std::string(AppDefaults) + "\\" + ChildName).c_str());
        for (const DllOverride& entry : overrides) {
            if (RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), entry.first.c_str(), REG_SZ, entry.second.c_str(),
                                static_cast<DWORD>(entry.second.size() + 1)) != ERROR_SUCCESS) {
                throw std::runtime_error("could not set the load order of " + entry.first);
            }
        }
    }
    ~ChildLoadOrder() { RegDeleteTreeA(HKEY_CURRENT_USER, (std::string(AppDefaults) + "\\" + ChildName).c_str()); }
    ChildLoadOrder(const ChildLoadOrder&) = delete;
    ChildLoadOrder& operator=(const ChildLoadOrder&) = delete;

private:
    static constexpr const char* AppDefaults = "Software\\Wine\\AppDefaults";
};

std::string ReadFileText(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {};
    }
    std::string text;
    char chunk[4096];
    DWORD read = 0;
    // Reads until ReadFile fails or returns zero bytes at end of file. A file that cannot be
    // opened gives "".
    while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0) {
        text.append(chunk, read);
    }
    CloseHandle(file);
    return text;
}

}  // namespace

std::string OwnProgramPath()
{
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            throw std::runtime_error("GetModuleFileNameA failed");
        }
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        // A name that fills the buffer may be truncated, so the buffer doubles and the call is
        // retried, for example 260 then 520.
        path.resize(path.size() * 2);
    }
}

std::string RunChildTest(const std::string& folder, const std::string& test, const std::vector<DllOverride>& overrides)
{
    const std::string program = folder + "\\" + ChildName;
    // FALSE overwrites a copy left by an earlier run.
    if (!CopyFileA(OwnProgramPath().c_str(), program.c_str(), FALSE)) {
        throw std::runtime_error("could not copy the test program to " + program);
    }
    const ChildLoadOrder loadOrder(overrides);
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(sizeof temp, temp);
    char reportPath[MAX_PATH + 1] = {};
    // With 0 as the number, the call creates an empty unique file, which the child then appends
    // to.
    if (GetTempFileNameA(temp, "vch", 0, reportPath) == 0) {
        throw std::runtime_error("no file for the child's report");
    }
    std::string block = EnvironmentBlock(std::string(ReportVariable) + "=" + reportPath);

    std::string commandLine = "\"" + program + "\" --gtest_filter=" + test;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // The ANSI block becomes the child's whole environment.
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, block.data(), nullptr,
                        &startup, &process)) {
        DeleteFileA(reportPath);
        throw std::runtime_error("could not start " + program);
    }
    CloseHandle(process.hThread);
    // On timeout the child is terminated, and its report is still read and deleted before the
    // throw.
    const DWORD waited = WaitForSingleObject(process.hProcess, 30000);
    if (waited != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
    }
    // Starts at 1, so a failed GetExitCodeProcess reports 1.
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    const std::string report = ReadFileText(reportPath);
    DeleteFileA(reportPath);
    if (waited != WAIT_OBJECT_0) {
        throw std::runtime_error("the child running " + test + " did not finish");
    }
    if (report.empty()) {
        throw std::runtime_error("the child running " + test + " reported nothing (exit code " +
                                 std::to_string(exitCode) + ")");
    }
    return report;
}

bool IsChildProcess()
{
    return !Variable(ReportVariable).empty();
}

void ReportFromChild(const std::string& line)
{
    const std::string path = Variable(ReportVariable);
    // OPEN_ALWAYS with FILE_APPEND_DATA adds each line at the end; a file that cannot be opened
    // drops the line silently.
    HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}
