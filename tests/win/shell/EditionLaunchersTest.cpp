// Every edition's launcher (bin/editions/<year>/Veltrane.exe) is the same program around its own
// edition: the start-up line of its log names that year.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "DesktopLog.h"
#include "ProcessRunner.h"
#include "TempFiles.h"

namespace {

TEST(EditionLaunchers, EachNamesItsOwnEdition)
{
    // One run per edition, in year order; SCOPED_TRACE marks which year a failure belongs to.
    for (const int year : {2002, 2003, 2007, 2010, 2013, 2016}) {
        SCOPED_TRACE(year);
        // The log is deleted before each run because runs append to it, so the read below sees
        // only this run's block.
        DeleteFileA(DesktopLogPath().c_str());
        RunOptions options;
        options.program = BuiltProgram("editions\\" + std::to_string(year) + "\\Veltrane.exe");
        // The quoted program path opens the command line; the log's "Command line:" shows only
        // what follows it.
        options.commandLine = Quoted(options.program) + " -LOGGING db.mdb";
        const RunResult result = RunProgram(options);
        ASSERT_TRUE(result.started) << options.program;
        EXPECT_EQ(result.exitCode, 0u);
        EXPECT_TRUE(result.boxes.empty());
        EXPECT_EQ(ReadFileText(DesktopLogPath()), LogSeparator + "\r\nVeltrane_" + std::to_string(year) +
                                                      " version: 5.0.0.3\r\nCommand line: -LOGGING db.mdb\r\n"
                                                      "Exiting application\r\n" +
                                                      LogSeparator + "\r\n\r\n\r\n");
    }
    // Removes the last run's log so later tests find none.
    DeleteFileA(DesktopLogPath().c_str());
}

}  // namespace
