/*
 * Tests IsAccessRunning, IsAccessProcess and RunningProcessIds against a child started from
 * StandInAccessPath(), which STANDIN_ACCESS_MODE "never" keeps running until its RunningProgram
 * scope ends it. The first test sees the child appear and then vanish once its scope closes. The
 * second runs a copy renamed in lower case and expects it not to count, so the module name must
 * match with its letter case.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "process/IsAccessRunning.h"
#include "ProcessTestSupport.h"
#include "StandInAccessRecord.h"

namespace {
bool Contains(const std::vector<DWORD>& ids, DWORD id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
}  // namespace

TEST(IsAccessRunning, SeesARunningAccessAndNoLongerOnceItHasEnded)
{
    // A matching process already running would spoil both the first and the last check.
    EXPECT_FALSE(IsAccessRunning());
    {
        ScopedEnvironment environment{{"STANDIN_ACCESS_MODE", "never"}};
        RunningProgram access("\"" + StandInAccessPath() + "\" \"C:\\app.mdb\"");
        ASSERT_TRUE(access.Started());
        // Polls until the child appears, since it may not be listed right after it starts.
        ASSERT_TRUE(WaitUntil([] { return IsAccessRunning(); }));
        EXPECT_TRUE(IsAccessProcess(access.Id()));
        EXPECT_FALSE(IsAccessProcess(GetCurrentProcessId()));

        // However small the first guess, the list is complete.
        const std::vector<DWORD> ids = RunningProcessIds(1);
        EXPECT_TRUE(Contains(ids, access.Id()));
        EXPECT_TRUE(Contains(ids, GetCurrentProcessId()));
        EXPECT_GT(ids.size(), 2u);
    }
    // The RunningProgram's scope has closed, so the child has ended.
    EXPECT_FALSE(IsAccessRunning());
}

TEST(IsAccessRunning, TheModuleNameMustMatchInLetterCaseToo)
{
    const std::string folder = UniqueTempPath("lower");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string lowerCase = folder + "\\msaccess.exe";
    // TRUE refuses to overwrite; the folder is new, so the copy is the only file there.
    ASSERT_TRUE(CopyFileA(StandInAccessPath().c_str(), lowerCase.c_str(), TRUE));
    const std::string recordFile = UniqueTempPath("record");
    {
        ScopedEnvironment environment{{"STANDIN_ACCESS_MODE", "never"}, {"STANDIN_ACCESS_RECORD", recordFile}};
        RunningProgram access("\"" + lowerCase + "\"");
        ASSERT_TRUE(access.Started());
        // Once it has written its record it runs for sure, and is not taken for Access.
        ASSERT_TRUE(StandInAccessRecord::WaitFor(recordFile));
        EXPECT_FALSE(IsAccessProcess(access.Id()));
        EXPECT_FALSE(IsAccessRunning());
    }
    DeleteFileA(recordFile.c_str());
    DeleteFileA(lowerCase.c_str());
    RemoveDirectoryA(folder.c_str());
}
