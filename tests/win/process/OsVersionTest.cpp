#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "system/OsVersion.h"
#include "process/ProcessLauncher.h"
#include "ProcessTestSupport.h"
#include "StandInAccessRecord.h"
#include "ChildTest.h"
#include "core/StringLog.h"

// Wine gives a program the Windows version set for its file name, read once when the program
// starts: each version is seen by a child copy of this program that runs the
// OsVersionOnOlderWindows tests alone.

namespace {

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
        ChildTestRun run;
        run.test = "OsVersionOnOlderWindows.*";
        run.windowsVersion = c.version;
        run.timeoutMs = 300000;
        const ChildTestResult child = RunChildTest(run);
        EXPECT_EQ(child.exitCode, 0u);
        EXPECT_EQ(child.report, "ran\n") << "the child ran its tests";
    }
}

// Run only in the child (above), under the Windows version it names.
TEST(OsVersionOnOlderWindows, FlagsAndTheWayProgramsStart)
{
    const std::string version = ChildWindowsVersion();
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
            PollQuickly(*launcher);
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

    ReportFromChild("ran");
}
