/*
 * Runs one test of this same program in a child process and collects what the child reports. The
 * parent copies its own executable into a given or scratch folder under a "_child" name and
 * applies per-program settings keyed by that name. It passes a report file path and the requested
 * Windows version through two environment variables, then waits. The child recognises itself by
 * the report variable and appends lines to that file, which the parent reads and deletes.
 */
#include "ChildTest.h"

#include <memory>
#include <stdexcept>

#include "TempFiles.h"
#include "TestEnvironment.h"
#include "WineProgramSettings.h"
#include "win32/UniqueHandle.h"

namespace {

const char* const ReportVariable = "VELTRANE_CHILD_REPORT";
const char* const VersionVariable = "VELTRANE_CHILD_WINDOWS";

std::string EnvironmentBlock(const std::vector<std::pair<std::string, std::string>>& additions)
{
    std::string block;
    char* strings = GetEnvironmentStringsA();
    // The block ends at an empty entry, so the loop stops at a NUL that follows another NUL; each
    // step skips the entry's length plus its terminator.
    for (const char* entry = strings; *entry != '\0'; entry += std::char_traits<char>::length(entry) + 1) {
        block += entry;
        block += '\0';
    }
    FreeEnvironmentStringsA(strings);
    for (const auto& [name, value] : additions) {
        block += name + "=" + value;
        block += '\0';
    }
    // Every entry already ends in a NUL, and this extra one marks the end of the whole block.
    block += '\0';
    return block;
}

// Wine's per-program settings for the child, removed again when the child has run.
std::unique_ptr<WineProgramSettings> ChildSettings(const std::string& programName, const ChildTestRun& run)
{
    auto settings = std::make_unique<WineProgramSettings>(programName);
    if (!run.windowsVersion.empty()) {
        settings->SetWindowsVersion(run.windowsVersion);
    }
    for (const auto& [library, order] : run.dllOverrides) {
        settings->SetDllOverride(library, order);
    }
    return settings;
}

std::string ChildName()
{
    const std::string own = OwnModulePath();
    // Without a backslash, rfind gives npos and npos + 1 wraps to 0, so the whole text is kept.
    // Without a dot, substr(0, npos) keeps the whole name, and "tests.exe" gives
    // "tests_child.exe".
    std::string name = own.substr(own.rfind('\\') + 1);
    const std::size_t dot = name.rfind('.');
    return name.substr(0, dot) + "_child.exe";
}

}  // namespace

ChildTestResult RunChildTest(const ChildTestRun& run)
{
    std::unique_ptr<ScratchFolder> ownFolder;
    std::string folder = run.folder;
    if (folder.empty()) {
        ownFolder = std::make_unique<ScratchFolder>(ChildName());
        folder = ownFolder->Path();
    }
    const std::string name = ChildName();
    const std::string program = folder + "\\" + name;
    if (!CopyFileA(OwnModulePath().c_str(), program.c_str(), FALSE)) {
        throw std::runtime_error("could not copy the test program to " + program);
    }
    // settings lives until this function returns or throws, so the child's settings stay in place
    // for the whole run.
    const auto settings = ChildSettings(name, run);
    const std::string reportPath = UniqueTempPath("child-report");
    // The child appends to the report file rather than replacing it, so anything already at this
    // path is removed first.
    DeleteFileA(reportPath.c_str());

    auto environment = run.environment;
    environment.emplace_back(ReportVariable, reportPath);
    environment.emplace_back(VersionVariable, run.windowsVersion);
    std::string block = EnvironmentBlock(environment);

    // The program path is quoted because the folder may contain spaces; the filter is passed
    // unquoted.
    std::string commandLine = "\"" + program + "\" --gtest_filter=" + run.test;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION information = {};
    // Passing TRUE lets the child inherit the standard handles set above. The block is ANSI text
    // because the flags lack CREATE_UNICODE_ENVIRONMENT. commandLine.data() gives the writable
    // buffer that CreateProcessA requires.
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, block.data(), nullptr,
                        &startup, &information)) {
        throw std::runtime_error("could not start " + program);
    }
    const KernelHandle thread(information.hThread);
    const KernelHandle process(information.hProcess);
    // On a timeout the child is killed with exit code 1 and given up to 30 seconds to end, so it
    // has stopped writing before the report is read.
    const bool finished = WaitForSingleObject(process.Get(), run.timeoutMs) == WAIT_OBJECT_0;
    if (!finished) {
        TerminateProcess(process.Get(), 1);
        WaitForSingleObject(process.Get(), 30000);
    }
    ChildTestResult result;
    GetExitCodeProcess(process.Get(), &result.exitCode);
    // The report is read and its file deleted before either throw below, so a failed run leaves no
    // file behind.
    result.report = ReadFileText(reportPath);
    DeleteFileA(reportPath.c_str());
    if (!finished) {
        throw std::runtime_error("the child running " + run.test + " did not finish");
    }
    // An empty report counts as failure even when the exit code is 0.
    if (result.report.empty()) {
        throw std::runtime_error("the child running " + run.test + " reported nothing (exit code " +
                                 std::to_string(result.exitCode) + ")");
    }
    return result;
}

bool IsChildProcess()
{
    // The parent always sets this variable to a non-empty path, so its presence alone marks a
    // child.
    return !EnvironmentText(ReportVariable).empty();
}

std::string ChildWindowsVersion()
{
    return EnvironmentText(VersionVariable);
}

void ReportFromChild(const std::string& line)
{
    // The file is reopened for appending on each call, so lines land in call order. When the path
    // cannot be opened, the line is dropped without any error.
    const FileHandle file(CreateFileA(EnvironmentText(ReportVariable).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ,
                                      nullptr, OPEN_ALWAYS, 0, nullptr));
    if (!file) {
        return;
    }
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}
