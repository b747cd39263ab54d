// Every edition's launcher (bin/editions/<year>/Veltrane.exe) is the same program around its own
// edition: the start-up line of its log names that year, and on a machine without Access it
// looks for that edition.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "DesktopLog.h"
#include "ProgramVersion.h"
#include "ProcessRunner.h"
#include "TempFiles.h"

namespace {

TEST(EditionLaunchers, EachNamesItsOwnEdition)
{
    for (const int year : {2002, 2003, 2007, 2010, 2013, 2016}) {
        SCOPED_TRACE(year);
        DeleteFileA(DesktopLogPath().c_str());
        RunOptions options;
        options.program = BuiltProgram("editions\\" + std::to_string(year) + "\\Veltrane.exe");
        options.commandLine = Quoted(options.program) + " -LOGGING db.mdb";
        const RunResult result = RunProgram(options);
        ASSERT_TRUE(result.started) << options.program;
        ASSERT_EQ(result.boxes.size(), 1u);
        if (year >= 2007) {
            EXPECT_EQ(result.exitCode, 0u);
            EXPECT_EQ(result.boxes[0].caption, "Veltrane Warning");
            EXPECT_EQ(result.boxes[0].text.rfind("Unable to find the Access " + std::to_string(year) + " runtime", 0),
                      0u);
        } else {
            // The runtimes of 2002 and 2003 are looked up in the Installer's per-user data, which
            // a machine that never installed anything per machine lacks: that search fails.
            EXPECT_EQ(result.exitCode, 0xFFFFFFFFu);
            EXPECT_EQ(result.boxes[0].caption, "Veltrane");
            EXPECT_EQ(result.boxes[0].text.rfind("The application encountered an unexpected error: Couldn't open "
                                                 "registry key: 'SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\"
                                                 "Installer\\UserData'",
                                                 0),
                      0u)
                << result.boxes[0].text;
        }
        const std::string head = LogSeparator + "\r\nVeltrane_" + std::to_string(year) +
                                 " version: " + VELTRANE_VERSION_TEXT +
                                 "\r\nCommand line: -LOGGING db.mdb\r\n";
        const std::string log = ReadFileText(DesktopLogPath());
        EXPECT_EQ(log.substr(0, head.size()), head);
        const std::string tail = LogSeparator + "\r\n\r\n\r\n";
        ASSERT_GE(log.size(), tail.size());
        EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
    }
    DeleteFileA(DesktopLogPath().c_str());
}

}  // namespace
