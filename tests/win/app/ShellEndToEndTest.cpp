// The real Veltrane.exe, started as a user's shortcut would start it.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "ProgramVersion.h"
#include "app/BuildEdition.h"
#include "ProcessRunner.h"
#include "TempFiles.h"
#include "DesktopLog.h"
#include "win32/UniqueHandle.h"

namespace {

// Each expected head, tail and block end is built from the log writer's own separator, so these
// checks follow whatever line that writer uses.
const std::string& separator = LogSeparator;
// Compared with RunResult::exitCode, this is the value an exit code of -1 has when read as a
// DWORD.
const DWORD exitFailure = 0xFFFFFFFF;

// The arguments are appended right after the quoted program path with nothing in between, so every
// non-empty argument string in these tests starts with a space. The 60-second limit ends a hung
// run, which then shows up as timedOut instead of blocking the suite.
RunResult RunVeltrane(const std::string& arguments)
{
    RunOptions options;
    options.program = BuiltProgram("Veltrane.exe");
    options.commandLine = Quoted(options.program) + arguments;
    options.timeoutMs = 60000;
    return RunProgram(options);
}

// A run's block begins with the shell's own lines. On a machine without Access the launch that
// follows ends with the search for the runtime, then the closing lines.
std::string Head(const std::string& commandLine, const std::string& unknownLines = "")
{
    // Unknown-command lines come between the opening separator and the version line. For example,
    // Head("-LOGGING -FOO db.mdb", "Unknown command encountered: -FOO\r\n") expects the separator,
    // then that line, then "Veltrane_<edition> version: ...", then "Command line: -LOGGING -FOO
    // db.mdb". The logged command line lacks the leading space that RunVeltrane adds.
    return separator + "\r\n" + unknownLines + "Veltrane_" + std::to_string(BuildEdition()) +
           " version: " + VELTRANE_VERSION_TEXT + "\r\n" + "Command line: " + commandLine + "\r\n";
}

// The closing separator is followed by two empty lines, which is the end marker that Blocks splits
// on.
const std::string NoAccessTail = " does not exist.  Will try full version instead!\r\n" + separator + "\r\n\r\n\r\n";

// Splits a log into its blocks: each from an opening separator line to the two empty lines after
// its closing one.
std::vector<std::string> Blocks(const std::string& log)
{
    // Each block keeps its own end marker. Text after the last marker becomes one more block, so a
    // run that stopped before closing its block is still counted. An empty log gives no blocks,
    // because the loop never runs.
    std::vector<std::string> blocks;
    const std::string end = separator + "\r\n\r\n\r\n";
    std::size_t start = 0;
    while (start < log.size()) {
        const std::size_t close = log.find(end, start);
        if (close == std::string::npos) {
            blocks.push_back(log.substr(start));
            break;
        }
        blocks.push_back(log.substr(start, close + end.size() - start));
        start = close + end.size();
    }
    return blocks;
}

void ExpectNoAccessBlock(const std::string& block, const std::string& head)
{
    // These checks need the block's start and end to match exactly. Only the middle, the runtime
    // search, is left unchecked.
    EXPECT_EQ(block.substr(0, head.size()), head);
    // This keeps the later subtraction from wrapping around, which would make substr throw.
    ASSERT_GE(block.size(), NoAccessTail.size());
    EXPECT_EQ(block.substr(block.size() - NoAccessTail.size()), NoAccessTail);
    // One block: no separator line between its own two.
    int separatorLines = 0;
    // Each search restarts one character past the last match, so every occurrence is counted once.
    for (std::size_t at = block.find(separator + "\r\n"); at != std::string::npos;
         at = block.find(separator + "\r\n", at + 1)) {
        ++separatorLines;
    }
    EXPECT_EQ(separatorLines, 2);
}

// The one box of a launch on a machine without Access.
void ExpectNoAccessBox(const RunResult& result)
{
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_EQ(result.boxes[0].caption, "Veltrane Warning");
}

class ShellEndToEnd : public ::testing::Test {
protected:
    // Deleting the log before and after every test means each test sees only its own runs, and the
    // append test can count its blocks from zero. A missing file makes DeleteFileA fail, and that
    // failure is ignored.
    void SetUp() override { DeleteFileA(DesktopLogPath().c_str()); }
    void TearDown() override { DeleteFileA(DesktopLogPath().c_str()); }
};

TEST_F(ShellEndToEnd, EmptyCommandLineIsRefused)
{
    // Both an empty and a whitespace-only tail are refused before any log is opened. So there is
    // no file even though nothing here asks for logging.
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
        EXPECT_FALSE(PathExists(DesktopLogPath()));
    }
}

TEST_F(ShellEndToEnd, MalformedSwitchShowsTheParserMessage)
{
    // The whole box text is compared, so nothing may follow the quoted character in these
    // messages.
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
        EXPECT_EQ(result.boxes[0].buttons, std::vector<std::string>{"OK"});
        EXPECT_FALSE(PathExists(DesktopLogPath())) << "the parser fails before any log exists";
    }
}

TEST_F(ShellEndToEnd, LoggingAppendsOneFramedBlockPerRun)
{
    // The unknown -FOO switch still lets the launch go on and exit with 0, after the one warning
    // box.
    const RunResult first = RunVeltrane(" -LOGGING -FOO db.mdb");
    EXPECT_EQ(first.exitCode, 0u);
    ExpectNoAccessBox(first);
    const std::string firstLog = ReadFileText(DesktopLogPath());
    ASSERT_EQ(Blocks(firstLog).size(), 1u);
    ExpectNoAccessBlock(firstLog, Head("-LOGGING -FOO db.mdb", "Unknown command encountered: -FOO\r\n"));

    // The lower-case switch turns logging on too. The quotes and the two trailing spaces reach the
    // logged command line unchanged.
    const RunResult second = RunVeltrane(" -logging -WAIT=5 \"my db.mdb\" /x  ");
    EXPECT_EQ(second.exitCode, 0u);
    ExpectNoAccessBox(second);
    const std::string bothLogs = ReadFileText(DesktopLogPath());
    // The second run must append its block and leave the first one byte for byte as it was.
    EXPECT_EQ(bothLogs.substr(0, firstLog.size()), firstLog) << "the first block stays as it was";
    const std::vector<std::string> blocks = Blocks(bothLogs);
    ASSERT_EQ(blocks.size(), 2u);
    ExpectNoAccessBlock(blocks[1], Head("-logging -WAIT=5 \"my db.mdb\" /x  "));
}

TEST_F(ShellEndToEnd, WithoutLoggingNothingIsWritten)
{
    const RunResult result = RunVeltrane(" -FOO -MIN db.mdb");
    EXPECT_EQ(result.exitCode, 0u);
    ExpectNoAccessBox(result);
    EXPECT_FALSE(PathExists(DesktopLogPath()));
}

TEST_F(ShellEndToEnd, LogHeldOpenByAnotherProgramMeansNoLogAndANormalRun)
{
    {
        // The temporary stream is flushed and closed at the end of this statement, before the file
        // is opened again below.
        std::ofstream(DesktopLogPath(), std::ios::binary) << "kept\r\n";
    }
    // Like an editor that has the file open and refuses other writers.
    FileHandle held(CreateFileA(DesktopLogPath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    // The handle shares only reading, so the program cannot open the log for writing. The run must
    // still end normally and leave the text unchanged. The handle is closed before the file is
    // read and before TearDown deletes it.
    ASSERT_NE(held.Get(), INVALID_HANDLE_VALUE);
    const RunResult result = RunVeltrane(" -LOGGING db.mdb");
    held.Close();
    EXPECT_EQ(result.exitCode, 0u);
    ExpectNoAccessBox(result);
    EXPECT_EQ(ReadFileText(DesktopLogPath()), "kept\r\n");
}

TEST_F(ShellEndToEnd, DatabasePasswordNeverReachesTheLog)
{
    // Both spellings of the password switch are masked: a bare value becomes eight asterisks and a
    // quoted one keeps its quotes around them, while the /user value stays as written. The log is
    // streamed into every failure message.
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
