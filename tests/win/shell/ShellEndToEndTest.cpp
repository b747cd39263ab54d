// The real Veltrane.exe, started as a user's shortcut would start it.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>

#include "app/BuildEdition.h"
#include "ProcessRunner.h"
#include "TempFiles.h"
#include "DesktopLog.h"

namespace {

const std::string& separator = LogSeparator;
// All bits set, compared with the process's exit code in the refusal and parser-failure tests.
const DWORD exitFailure = 0xFFFFFFFF;

RunResult RunVeltrane(const std::string& arguments)
{
    RunOptions options;
    options.program = BuiltProgram("Veltrane.exe");
    // Arguments are appended right after the quoted program, so each caller supplies its own
    // leading space.
    options.commandLine = Quoted(options.program) + arguments;
    // A full minute per run before RunProgram gives up.
    options.timeoutMs = 60000;
    return RunProgram(options);
}

std::string Block(const std::string& commandLine, const std::string& unknownLines = "")
{
    return separator + "\r\n" + unknownLines + "Veltrane_" + std::to_string(BuildEdition()) +
           " version: 5.0.0.3\r\n" + "Command line: " + commandLine + "\r\n" + "Exiting application\r\n" + separator +
           "\r\n\r\n\r\n";
}

class ShellEndToEnd : public ::testing::Test {
protected:
    // Each test starts without a log file and leaves none behind, since logging appends across
    // runs.
    void SetUp() override { DeleteFileA(DesktopLogPath().c_str()); }
    void TearDown() override { DeleteFileA(DesktopLogPath().c_str()); }
};

TEST_F(ShellEndToEnd, EmptyCommandLineIsRefused)
{
    // A command line of only blanks is refused the same way as an empty one.
    for (const char* arguments : {"", "   "}) {
        SCOPED_TRACE(std::string("arguments '") + arguments + "'");
        const RunResult result = RunVeltrane(arguments);
        ASSERT_TRUE(result.started);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, exitFailure);
        ASSERT_EQ(result.boxes.size(), 1u);
        EXPECT_EQ(result.boxes[0].caption, "Veltrane");
        EXPECT_EQ(result.boxes[0].text, "Invalid Command line");
        EXPECT_TRUE(result.boxes[0].hasIcon);
        EXPECT_EQ(result.boxes[0].buttons, std::vector<std::string>{"OK"});
        // The refusal comes before any log is created.
        EXPECT_FALSE(PathExists(DesktopLogPath()));
    }
}

TEST_F(ShellEndToEnd, MalformedSwitchShowsTheParserMessage)
{
    // Each message ends at the character the parser found; the last two end right after the quote
    // because input ended there, at an unclosed quote and at a -LANG with no '='.
    struct Case {
        const char* arguments;
        const char* message;
    } cases[] = {
        {" -LOGGING -WAIT 500 db.mdb", "Expected next character to be '=', but it was '5'"},
        {" -CMD=\"HKCU\\x", "Expected next character to be '\"', but it was '"},
        {" -LANG", "Expected next character to be '=', but it was '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const RunResult result = RunVeltrane(c.arguments);
        EXPECT_EQ(result.exitCode, exitFailure);
        ASSERT_EQ(result.boxes.size(), 1u);
        EXPECT_EQ(result.boxes[0].caption, "Veltrane");
        EXPECT_EQ(result.boxes[0].text, std::string("The application encountered an unexpected error: ") + c.message);
        EXPECT_TRUE(result.boxes[0].hasIcon);
        EXPECT_FALSE(PathExists(DesktopLogPath())) << "the parser fails before any log exists";
    }
}

TEST_F(ShellEndToEnd, LoggingAppendsOneFramedBlockPerRun)
{
    // An unknown switch does not stop the run; it is logged above the version line.
    const RunResult first = RunVeltrane(" -LOGGING -FOO db.mdb");
    EXPECT_EQ(first.exitCode, 0u);
    EXPECT_TRUE(first.boxes.empty());
    const std::string firstBlock = Block("-LOGGING -FOO db.mdb", "Unknown command encountered: -FOO\r\n");
    EXPECT_EQ(ReadFileText(DesktopLogPath()), firstBlock);

    // Lowercase -logging still enables logging, and the command line is logged exactly, trailing
    // blanks included.
    const RunResult second = RunVeltrane(" -logging -WAIT=5 \"my db.mdb\" /x  ");
    EXPECT_EQ(second.exitCode, 0u);
    // The second run's block is appended after the first, not written over it.
    EXPECT_EQ(ReadFileText(DesktopLogPath()), firstBlock + Block("-logging -WAIT=5 \"my db.mdb\" /x  "));
}

TEST_F(ShellEndToEnd, WithoutLoggingNothingIsWritten)
{
    const RunResult result = RunVeltrane(" -FOO -MIN db.mdb");
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_TRUE(result.boxes.empty());
    // -FOO is unknown, but without -LOGGING not even that is written, and no file is created.
    EXPECT_FALSE(PathExists(DesktopLogPath()));
}

TEST_F(ShellEndToEnd, LogHeldOpenByAnotherProgramMeansNoLogAndANormalRun)
{
    {
        // The temporary stream is closed at the end of this scope, before the handle below opens
        // the file.
        std::ofstream(DesktopLogPath(), std::ios::binary) << "kept\r\n";
    }
    // Like an editor that has the file open and refuses other writers.
    HANDLE held = CreateFileA(DesktopLogPath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const RunResult result = RunVeltrane(" -LOGGING db.mdb");
    // Closed after the run so the read below can open the file; its content must be the unchanged
    // line.
    CloseHandle(held);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_TRUE(result.boxes.empty());
    EXPECT_EQ(ReadFileText(DesktopLogPath()), "kept\r\n");
}

TEST_F(ShellEndToEnd, DatabasePasswordNeverReachesTheLog)
{
    // Password switches match in either case; each value becomes eight asterisks, and a quoted
    // value keeps its quotes.
    const RunResult result = RunVeltrane(" -LOGGING db.mdb /PWD s3cret /user bob /pwd \"two words\"");
    EXPECT_EQ(result.exitCode, 0u);
    const std::string log = ReadFileText(DesktopLogPath());
    EXPECT_EQ(log.find("s3cret"), std::string::npos) << log;
    EXPECT_EQ(log.find("two words"), std::string::npos) << log;
    EXPECT_NE(log.find("Command line: -LOGGING db.mdb /PWD ******** /user bob /pwd \"********\"\r\n"),
              std::string::npos)
        << log;
}

}  // namespace
