// Whatever ends a launch, every captured value is back afterwards exactly as it was: same
// presence, same type, same data. One row per way the run can go; the matrix is printed.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "LaunchWorld.h"
#include "ScopedEnvironmentVariable.h"

namespace {

// The exit code expected from the row whose repair ends in an exception.
const DWORD ExitFailure = 0xFFFFFFFF;

struct Row {
    std::string behaviour;
    std::vector<std::pair<std::string, std::string>> standIn;  // its settings
    std::string switches;
    bool withoutObjectLibrary = false;  // so that Prepare offers a permission repair
    bool tooLongTemp = false;           // so that the repair fails with an exception
    bool closeFromOutside = false;
    DWORD exitCode = 0;
};

// The launcher's hidden window.
HWND LauncherWindow(DWORD processId)
{
    // Walks every top-level window of class VeltraneClass and returns the first one owned by
    // processId; returns nullptr while the launcher has none yet.
    for (HWND window = FindWindowExA(nullptr, nullptr, "VeltraneClass", nullptr); window;
         window = FindWindowExA(nullptr, window, "VeltraneClass", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == processId) {
            return window;
        }
    }
    return nullptr;
}

class FaultMatrix : public ::testing::TestWithParam<Edition> {};

TEST_P(FaultMatrix, NoCapturedValueIsLostWhateverEndsTheRun)
{
    // 303 characters, longer than MAX_PATH; used as TMP and TEMP for the tooLongTemp row.
    const std::string tooLong = "C:\\" + std::string(300, 't');
    // After the settings, fields follow Row order: switches, withoutObjectLibrary, tooLongTemp,
    // closeFromOutside, exitCode. The exception row sets the first two flags and expects
    // ExitFailure; the WM_CLOSE row sets only closeFromOutside.
    const std::vector<Row> rows = {
        {"window at once", {{"STANDIN_ACCESS_LIFETIME_MS", "1000"}}, ""},
        {"window late", {{"STANDIN_ACCESS_DELAY_MS", "2500"}, {"STANDIN_ACCESS_LIFETIME_MS", "500"}}, ""},
        {"window never", {{"STANDIN_ACCESS_MODE", "never"}}, ""},
        {"exits early", {{"STANDIN_ACCESS_MODE", "exit"}, {"STANDIN_ACCESS_DELAY_MS", "500"}}, ""},
        {"crashes", {{"STANDIN_ACCESS_MODE", "crash"}, {"STANDIN_ACCESS_LIFETIME_MS", "1000"}}, ""},
        {"outlives -WAIT", {}, "-WAIT=500 "},
        {"exception after capture", {}, "", true, true, false, ExitFailure},
        {"WM_CLOSE from outside", {{"STANDIN_ACCESS_LIFETIME_MS", "2000"}}, "", false, false, true},
    };
    std::vector<std::string> matrix;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.behaviour);
        LaunchWorld world(GetParam());
        const std::string full = world.InstallStandIn("Full");
        world.RegisterFullInstall(full);
        if (row.withoutObjectLibrary) {
            DeleteFileA((LaunchWorld::Root() + "\\Full\\MSACC.OLB").c_str());
        }
        for (const auto& [variable, value] : row.standIn) {
            world.StandIn(variable, value);
        }
        world.PlantCapturedValues("Access.Application.14");
        std::vector<ValueName> captured = CapturedValues(world.edition().year);
        if (world.edition().year == 2003) {
            // Kept outside the captured values and put back by the edition's own step.
            const ValueName level{HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\11.0\\Access\\Security", "Level"};
            WriteDword(level, 3);
            captured.push_back(level);
        }
        // Taken after all the planting, so the comparison covers exactly the values the launcher
        // must put back.
        const Snapshot before = Export(captured);

        bool closed = false;
        auto whileRunning = [&](DWORD processId) {
            if (row.closeFromOutside && !closed && LaunchWorld::StandInRunning()) {
                if (HWND window = LauncherWindow(processId)) {
                    closed = PostMessageA(window, WM_CLOSE, 0, 0) != 0;
                }
            }
        };
        auto answer = [](const MessageBoxRecord& box) {
            // Answers Yes to any box captioned Registry Error and OK to every other box.
            return box.caption == "Registry Error" ? BoxAnswer::Yes : BoxAnswer::Ok;
        };
        RunResult result;
        {
            // Optional, so TMP and TEMP change only for the tooLongTemp row and are restored when
            // this block ends, before the checks below.
            std::optional<ScopedEnvironmentVariable> tmp;
            std::optional<ScopedEnvironmentVariable> temp;
            if (row.tooLongTemp) {
                tmp.emplace("TMP", tooLong);
                temp.emplace("TEMP", tooLong);
            }
            result = world.Run("-LOGGING -LANG=1036 " + row.switches + "db.mdb", answer, whileRunning);
        }
        const bool accessRanOn = LaunchWorld::StandInRunning();
        LaunchWorld::EndStandIns();
        const Snapshot after = Export(captured);
        const std::vector<std::string> lost = Differences(captured, before, after);

        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, row.exitCode);
        EXPECT_EQ(lost, std::vector<std::string>{});
        const std::string log = world.Log();
        std::size_t writeBacks = 0;
        // Counts the restore line, anchored on the leading newline and the trailing CRLF so only
        // whole lines count; each search resumes one past the last match. Every row must restore
        // exactly once.
        for (std::size_t at = log.find("\nRestoring registry keys\r\n"); at != std::string::npos;
             at = log.find("\nRestoring registry keys\r\n", at + 1)) {
            ++writeBacks;
        }
        EXPECT_EQ(writeBacks, 1u) << log;
        EXPECT_EQ(accessRanOn, row.behaviour == "outlives -WAIT");
        if (row.behaviour == "window never") {
            // Access 2003 and later get longer to show their window.
            const std::string tries = world.edition().year >= 2003 ? "60" : "30";
            EXPECT_TRUE(LinesInOrder(log, {"Couldn't find main window of process after " + tries +
                                               " tries. Killing process and exiting.",
                                           "Timed Out - main Access window not found!", "Restoring registry keys"}));
        }
        if (row.closeFromOutside) {
            EXPECT_TRUE(closed);
            EXPECT_TRUE(LinesInOrder(log, {"Found main Access window - shutting down", "Exiting application"}));
        }
        if (row.tooLongTemp) {
            ASSERT_EQ(result.boxes.size(), 2u);
            EXPECT_EQ(result.boxes[0].caption, "Registry Error");
            EXPECT_EQ(result.boxes[1].caption, "Veltrane");
            // The temporary folder's failure, in the system's words (which differ between Windows
            // versions), reaches the user once the values are back.
            const std::string prefix = "The application encountered an unexpected error: ";
            EXPECT_EQ(result.boxes[1].text.substr(0, prefix.size()), prefix);
            EXPECT_GT(result.boxes[1].text.size(), prefix.size());
            EXPECT_TRUE(result.boxes[1].hasIcon);
            const std::size_t restored = log.find("\nRestoring registry keys\r\n");
            ASSERT_NE(restored, std::string::npos) << log;
            // The log's error line must come after the restore line and carry the same system text
            // as the box.
            EXPECT_NE(log.find("\nUnexpected error: " + result.boxes[1].text.substr(prefix.size()), restored),
                      std::string::npos)
                << log;
            EXPECT_FALSE(world.Record());
        } else {
            EXPECT_TRUE(result.boxes.empty());
        }
        // How many of the values differed between before and during would show the run did
        // something; the matrix counts what came back.
        char line[160];
        // The row name padded to 26 characters, then the counts of compared and lost values in
        // 8-wide columns.
        std::snprintf(line, sizeof line, "%-26s %8zu %8zu", row.behaviour.c_str(), captured.size(), lost.size());
        matrix.push_back(line);
    }
    std::printf("\nAccess %d (%s)\n%-26s %8s %8s\n", GetParam().year, GetParam().program.c_str(), "behaviour",
                "compared", "lost");
    for (const std::string& line : matrix) {
        std::printf("%s\n", line.c_str());
    }
    // Flushed so the table is written out before the test ends.
    std::fflush(stdout);
}

// Runs the matrix for the shipped edition and for the 2003 and 2002 launchers, naming each
// instance by its year.
INSTANTIATE_TEST_SUITE_P(Editions, FaultMatrix,
                         ::testing::Values(ShippedEdition(), EditionLauncher(2003), EditionLauncher(2002)),
                         [](const auto& info) { return std::to_string(info.param.year); });

}  // namespace
