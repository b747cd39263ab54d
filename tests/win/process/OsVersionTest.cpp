#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "system/OsVersion.h"
#include "process/ProcessLauncher.h"
#include "ProcessTestSupport.h"
#include "StandInAccessRecord.h"
#include "core/StringLog.h"

// Wine gives a program the Windows version set for its file name under
// HKCU\Software\Wine\AppDefaults, read once when the program starts. So this test sets it for
// its own program's name, runs itself once more for the OsVersionOnOlderWindows tests alone, and
// takes the setting away again.

namespace {

const char* const ChildVersionVariable = "VELTRANE_CHILD_WINDOWS";
const char* const ChildMarkerVariable = "VELTRANE_CHILD_MARKER";

std::string AppDefaultsKey()
{
    const std::string path = OwnModulePath();
    return "Software\\Wine\\AppDefaults\\" + path.substr(path.rfind('\\') + 1);
}

// Runs this program again under the given Windows version; its exit code.
DWORD RunChildUnder(const std::string& version, const std::string& marker)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, AppDefaultsKey().c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return 1000;
    }
    RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version.c_str()),
                   static_cast<DWORD>(version.size() + 1));
    RegCloseKey(key);

    DWORD exitCode = 1001;
    {
        ScopedEnvironment environment{{ChildVersionVariable, version}, {ChildMarkerVariable, marker}};
        std::string commandLine = "\"" + OwnModulePath() + "\" --gtest_filter=OsVersionOnOlderWindows.*";
        std::vector<char> buffer(commandLine.begin(), commandLine.end());
        buffer.push_back('\0');
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        PROCESS_INFORMATION information = {};
        if (CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                           &information)) {
            CloseHandle(information.hThread);
            if (WaitForSingleObject(information.hProcess, 300000) != WAIT_OBJECT_0) {
                TerminateProcess(information.hProcess, 1002);
                WaitForSingleObject(information.hProcess, 30000);
            }
            GetExitCodeProcess(information.hProcess, &exitCode);
            CloseHandle(information.hProcess);
        }
    }
    RegDeleteTreeA(HKEY_CURRENT_USER, AppDefaultsKey().c_str());
    return exitCode;
}

struct VersionCase {
    const char* version;  // Wine's name for it
    bool isVistaOrLater;
    bool isWin9x;
};
const VersionCase VersionCases[] = {
    {"winxp", false, false},
    {"nt40", false, false},
    {"win98", false, true},
    {"vista", true, false},
};

}  // namespace

TEST(OsVersion, FollowsTheWindowsVersionTheProgramSees)
{
    const OsVersion here;  // Wine's default version is later than Vista
    EXPECT_TRUE(here.isVistaOrLater);
    EXPECT_FALSE(here.isWin9x);

    for (const VersionCase& c : VersionCases) {
        SCOPED_TRACE(c.version);
        const std::string marker = UniqueTempPath("child");
        EXPECT_EQ(RunChildUnder(c.version, marker), 0u);
        EXPECT_NE(GetFileAttributesA(marker.c_str()), INVALID_FILE_ATTRIBUTES) << "the child ran its tests";
        DeleteFileA(marker.c_str());
    }
}

// Run only in the child (above), under the Windows version it names.
TEST(OsVersionOnOlderWindows, FlagsAndTheWayProgramsStart)
{
    const std::string version = EnvironmentText(ChildVersionVariable);
    if (version.empty()) {
        GTEST_SKIP() << "runs in a child of OsVersion.FollowsTheWindowsVersionTheProgramSees";
    }
    const VersionCase* expected = nullptr;
    for (const VersionCase& c : VersionCases) {
        if (version == c.version) {
            expected = &c;
        }
    }
    ASSERT_NE(expected, nullptr) << version;

    const OsVersion os;
    EXPECT_EQ(os.isVistaOrLater, expected->isVistaOrLater);
    EXPECT_EQ(os.isWin9x, expected->isWin9x);

    if (!os.isVistaOrLater) {
        // Started directly: the quoted path, one blank, the arguments (a blank even for none).
        for (const std::string arguments : {"\"C:\\Data Files\\app.mdb\" /runtime", ""}) {
            SCOPED_TRACE(arguments);
            const std::string recordFile = UniqueTempPath("record");
            ScopedEnvironment environment{{"STANDIN_ACCESS_RECORD", recordFile}};
            const ScopedCurrentFolder currentFolder("current");  // ours, not the program's
            StringLog log;
            auto launcher = NewProcessLauncher(FilePath(StandInAccessPath()), arguments, log);
            launcher->showCommand = SW_SHOWMINNOACTIVE;
            launcher->pollIntervalMs = 20;
            launcher->maxPolls = 1500;
            launcher->finalWaitMs = 0;
            EXPECT_TRUE(launcher->StartAndWait("OMain"));
            const auto record = StandInAccessRecord::WaitFor(recordFile);
            ASSERT_TRUE(record);
            EXPECT_EQ(record->commandLine, "\"" + StandInAccessPath() + "\" " + arguments);
            EXPECT_EQ(record->show, SW_SHOWMINNOACTIVE);
            EXPECT_EQ(record->folder, currentFolder.Path());
            EndProcess(launcher->Process());
            DeleteFileA(recordFile.c_str());
        }
    }

    const HANDLE marker = CreateFileA(EnvironmentText(ChildMarkerVariable).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    CloseHandle(marker);
}
