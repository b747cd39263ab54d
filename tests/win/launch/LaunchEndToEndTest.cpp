// Whole runs of the launcher against the stand-in Access, looked at as a user could: exit code,
// boxes, the log, the registry before, during (as the stand-in saw it) and after, and files.
#include <gtest/gtest.h>
#include <windows.h>

#include <shlobj.h>

#include <string>
#include <vector>

#include "LaunchWorld.h"
#include "win32/RegKey.h"
#include "win32/UniqueHandle.h"

namespace {

const DWORD ExitFailure = 0xFFFFFFFF;
const ValueName CurVer{HKEY_CLASSES_ROOT, "Access.Application\\CurVer", ""};
const char* const CurVerEntry = "HKCR\\Access.Application\\CurVer|";
const char* const AppKey = "Software\\VeltraneTests\\App";

std::string Year(const LaunchWorld& world)
{
    return std::to_string(world.edition().year);
}

class LaunchEndToEnd : public ::testing::TestWithParam<Edition> {
protected:
    LaunchWorld world{GetParam()};
};

// A launch from a shortcut: Access's command line from the registry with the rest appended and
// its tokens expanded, the runtime preferred to the full installation, the registry prepared while
// Access runs and every captured value back afterwards.
TEST_P(LaunchEndToEnd, FullLaunchPreparesTheRegistryForAccessAndPutsItBack)
{
    const auto [full, runtime] = world.InstallBoth();
    world.PlantCapturedValues("Access.Application.14");
    WriteString({HKEY_CURRENT_USER, AppKey, "CmdLine"}, "\"%APPDATA%\\Orders.mdb\" /runtime");
    WriteString({HKEY_CURRENT_USER, std::string(AppKey) + "\\Run-Time Options", "TitleBar"}, "Orders");
    world.WatchValues({CurVerEntry});
    world.StandIn("STANDIN_ACCESS_LIFETIME_MS", "1500");
    // Old Access editions' DDE commands, which would make Windows talk to the wrong Access.
    for (const char* progId : {"Access.Application.8", "Access.Application.9", "Access.Application.10",
                               "Access.Application.11"}) {
        WriteString({HKEY_CLASSES_ROOT, std::string(progId) + "\\shell\\open\\ddeexec\\Application", ""}, "MSAccess");
    }
    const std::vector<ValueName> captured = CapturedValues(world.edition().year);
    const Snapshot before = Export(captured);

    const RunResult result = world.Run("-LOGGING -CMD=\"HKCU\\Software\\VeltraneTests\\App\" -WAIT=0 /cmd go");

    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_TRUE(result.boxes.empty());
    const auto record = world.Record();
    ASSERT_TRUE(record) << world.Log();
    char appData[MAX_PATH] = {};
    ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, appData, CSIDL_APPDATA, FALSE));
    const std::string accessLine = "\"" + std::string(appData) + "\\Orders.mdb\" /runtime /cmd go";
    EXPECT_EQ(record->commandLine, "\"" + runtime + "\" " + accessLine);
    EXPECT_EQ(record->values.at(CurVerEntry).data, world.edition().progId) << "CurVer while Access ran";
    EXPECT_EQ(record->show, SW_SHOWMAXIMIZED);
    EXPECT_FALSE(LaunchWorld::StandInRunning()) << "-WAIT=0 waits for Access to end";

    EXPECT_EQ(Differences(captured, before, Export(captured)), std::vector<std::string>{});
    // What the launch prepares outside the captured values stays so.
    for (const char* filter : {"GIF", "JPEG", "PICT", "TIFF"}) {
        const std::string key = std::string("Software\\Microsoft\\Shared Tools\\Graphics Filters\\Import\\") + filter + "\\Options";
        EXPECT_EQ(Describe(ReadRaw({HKEY_CURRENT_USER, key, "ShowProgressDialog"})), "REG_SZ \"No\"") << filter;
    }
    EXPECT_EQ(Describe(ReadRaw({HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\9.0\\Access", "UserData"})),
              "REG_DWORD 1");
    for (const char* progId : {"Access.Application.8", "Access.Application.9", "Access.Application.10",
                               "Access.Application.11"}) {
        RegKey ddeExec;
        EXPECT_EQ(ddeExec.Open(HKEY_CLASSES_ROOT, (std::string(progId) + "\\shell\\open\\ddeexec").c_str(), KEY_READ),
                  ERROR_FILE_NOT_FOUND)
            << progId;
    }
    EXPECT_TRUE(LinesInOrder(world.Log(), {
        "Have command line from registry: \"%APPDATA%\\Orders.mdb\" /runtime",
        "Plus parsed command line: /cmd go",
        "Using registry title: Orders",
        ".mdb default: Access.MDBFile",
        "Discovering Access locations.",
        "Access " + Year(world) + " Full found: " + full,
        "The Access " + Year(world) + " runtime was found!",
        "Saving default registry settings",
        "Access.Application\\CurVer (before switch) = Access.Application.14",
        "Access.Application\\CurVer (after switch) = " + world.edition().progId,
        "Getting ready to launch Access: " + runtime,
        "\twith command line: \"%APPDATA%\\Orders.mdb\" /runtime /cmd go",
        "Command line after env replacement: " + accessLine,
        "Found main window.",
        "Found main Access window - shutting down",
        "Restoring registry keys",
        "Exiting application",
    }));
    EXPECT_EQ(world.Log().find("Not setting back object library"), std::string::npos);
}

TEST_P(LaunchEndToEnd, OnlyTheFullInstallationIsStartedWhenThereIsNoRuntime)
{
    const std::string full = world.InstallStandIn("Full");
    world.RegisterFullInstall(full);
    world.WatchValues({});
    world.StandIn("STANDIN_ACCESS_LIFETIME_MS", "0");

    const RunResult result = world.Run("-LOGGING -MIN -WAIT=0 db.mdb");

    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_TRUE(result.boxes.empty());
    ASSERT_TRUE(world.Record());
    EXPECT_EQ(world.Record()->commandLine, "\"" + full + "\" db.mdb");
    EXPECT_EQ(world.Record()->show, SW_SHOWMINIMIZED);
    EXPECT_TRUE(LinesInOrder(world.Log(), {"Using only parsed command line (no registry): db.mdb",
                                           "No registry title. Making it generic",
                                           " does not exist.  Will try full version instead!",
                                           "Getting ready to launch Access: " + full}));
}

// Nothing found: the warning box, and the registry as it was.
TEST_P(LaunchEndToEnd, NeitherInstallationFoundShowsTheWarningAndChangesNothing)
{
    world.PlantCapturedValues("Access.Application.11");
    const std::vector<ValueName> captured = CapturedValues(world.edition().year);
    const Snapshot before = Export(captured);
    const ValueName userData{HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\9.0\\Access", "UserData"};

    const RunResult result = world.Run("-LOGGING db.mdb");

    EXPECT_EQ(result.exitCode, 0u);
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_EQ(result.boxes[0].caption, "Veltrane Warning");
    EXPECT_EQ(result.boxes[0].text, "Unable to find the Access " + Year(world) + " runtime or full install.\n" +
                                        "The most likely cause is that the " + Year(world) +
                                        " Runtime installer failed to install properly.");
    EXPECT_TRUE(result.boxes[0].hasIcon);  // which one, the road's own test tells
    EXPECT_EQ(result.boxes[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(result.boxes[0].defaultButton, "OK");
    EXPECT_EQ(Differences(captured, before, Export(captured)), std::vector<std::string>{});
    EXPECT_FALSE(ReadRaw(userData).Exists()) << "no preparation step ran";
    const std::string log = world.Log();
    EXPECT_EQ(log.find("Restoring registry keys"), std::string::npos);
    EXPECT_EQ(log.find("Exiting application"), std::string::npos);
}

// The object library stays as Prepare registered it when the edition did not go down and is
// below 14; otherwise CurVer goes back.
TEST_P(LaunchEndToEnd, ObjectLibraryRule)
{
    const int after = world.edition().year == 2003 ? 11 : 12;
    const struct {
        const char* before;  // nullptr: no CurVer before the run
        bool kept;
    } cases[] = {
        {"Access.Application.10", true},
        {nullptr, false},
        {"Access.Application.14", false},
    };
    const std::string full = world.InstallStandIn("Full");
    world.RegisterFullInstall(full);
    world.StandIn("STANDIN_ACCESS_LIFETIME_MS", "0");
    // Access registers its own class as it starts; the window waits until that is done.
    const std::string goEvent = "VeltraneTestsObjectLibraryRuleGo";
    const KernelHandle go(CreateEventA(nullptr, TRUE, FALSE, goEvent.c_str()));
    ASSERT_TRUE(go);
    world.StandIn("STANDIN_ACCESS_GO_EVENT", goEvent);
    const ValueName libraryName{HKEY_CLASSES_ROOT, "TypeLib\\{4AFFC9A0-5F99-101B-AF4E-00AA003F0F07}\\9.0", ""};
    const std::string libraryNameEntry = "HKCR\\TypeLib\\{4AFFC9A0-5F99-101B-AF4E-00AA003F0F07}\\9.0|";
    world.WatchValues({libraryNameEntry});
    const ValueName accessClass{HKEY_CLASSES_ROOT, "Access.Application\\CLSID", ""};
    const std::string own = "Access.Application." + std::to_string(after);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before ? c.before : "(no CurVer)");
        DeleteFileA(LaunchWorld::LogPath().c_str());
        DeleteFileA(world.RecordPath().c_str());
        ResetEvent(go.Get());
        if (c.before) {
            WriteString(CurVer, c.before);
        } else {
            DeleteValue(CurVer);
        }
        const ValueName library{HKEY_CLASSES_ROOT, "TypeLib\\{4AFFC9A0-5F99-101B-AF4E-00AA003F0F07}\\9.0\\0\\win32", ""};
        WriteString(library, "C:\\Old\\MSACC.OLB");
        WriteString(libraryName, "Old object library");
        WriteString(accessClass, "{00000000-0000-0000-0000-0000000000AA}");

        const RunResult result = world.Run("-LOGGING -WAIT=0 db.mdb", {}, [&](DWORD) {
            if (WaitForSingleObject(go.Get(), 0) == WAIT_TIMEOUT && world.Record()) {
                WriteString(accessClass, "{00000000-0000-0000-0000-0000000000BB}");
                SetEvent(go.Get());
            }
        });

        EXPECT_EQ(result.exitCode, 0u);
        const std::string log = world.Log();
        EXPECT_EQ(log.find("\nNot setting back object library\r\n") != std::string::npos, c.kept) << log;
        const RawValue curVer = ReadRaw(CurVer);
        const auto record = world.Record();
        ASSERT_TRUE(record) << log;
        const std::string registeredName = record->values.at(libraryNameEntry).data;
        ASSERT_NE(registeredName, "Old object library") << "Prepare registers the object library anew";
        if (c.kept) {
            EXPECT_EQ(Describe(curVer), "REG_SZ \"" + own + "\"");
            EXPECT_EQ(Describe(ReadRaw(library)), "REG_SZ \"" + LaunchWorld::Root() + "\\Full\\MSACC.OLB\"");
            EXPECT_EQ(Describe(ReadRaw(libraryName)), "REG_SZ \"" + registeredName + "\"");
            EXPECT_EQ(Describe(ReadRaw(accessClass)), "REG_SZ \"{00000000-0000-0000-0000-0000000000BB}\"");
        } else if (c.before) {
            EXPECT_EQ(Describe(curVer), std::string("REG_SZ \"") + c.before + "\"");
            EXPECT_EQ(Describe(ReadRaw(library)), "REG_SZ \"C:\\Old\\MSACC.OLB\"");
            EXPECT_EQ(Describe(ReadRaw(libraryName)), "REG_SZ \"Old object library\"");
            EXPECT_EQ(Describe(ReadRaw(accessClass)), "REG_SZ \"{00000000-0000-0000-0000-0000000000AA}\"");
        } else {
            // Not there before, made by Prepare: it stays.
            EXPECT_EQ(Describe(curVer), "REG_SZ \"" + own + "\"");
        }
    }
}

// A short wait: the values go back while Access still runs, and Access keeps running after the
// launcher has ended. -WAITFORACCESSTOCLOSE keeps the launcher until Access ends, the values
// already back. The first Access lives until the test ends it, so that it outlives the launcher
// however slow the machine; the second ends by itself.
TEST_P(LaunchEndToEnd, ShortWaitAndWaitingForAccessToClose)
{
    const std::string full = world.InstallStandIn("Full");
    world.RegisterFullInstall(full);
    WriteString(CurVer, "Access.Application.14");

    bool sawPrepared = false;
    bool backWhileAccessRan = false;
    auto watch = [&](DWORD) {
        const std::string curVer = Describe(ReadRaw(CurVer));
        if (curVer == "REG_SZ \"" + world.edition().progId + "\"") {
            sawPrepared = true;
        } else if (sawPrepared && curVer == "REG_SZ \"Access.Application.14\"" && LaunchWorld::StandInRunning()) {
            backWhileAccessRan = true;
        }
    };
    RunResult result = world.Run("-WAIT=300 db.mdb", {}, watch);
    EXPECT_FALSE(result.timedOut) << "the launcher waited for Access";
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_TRUE(LaunchWorld::StandInRunning()) << "Access outlives the launcher";
    EXPECT_EQ(Describe(ReadRaw(CurVer)), "REG_SZ \"Access.Application.14\"");
    EXPECT_EQ(LaunchWorld::EndStandIns(), 1);

    world.StandIn("STANDIN_ACCESS_LIFETIME_MS", "4000");
    sawPrepared = backWhileAccessRan = false;
    const DWORD started = GetTickCount();
    result = world.Run("-WAIT=300 -WAITFORACCESSTOCLOSE db.mdb", {}, watch);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_GE(GetTickCount() - started, 3500u);
    EXPECT_FALSE(LaunchWorld::StandInRunning());
    EXPECT_TRUE(backWhileAccessRan) << "the write-back comes before the wait for Access";
}

// -WAITFORACCESSTOCLOSE after a start that failed (the file is no program): no wait, no box.
TEST_P(LaunchEndToEnd, NoWaitForAccessThatNeverStarted)
{
    const std::string full = world.InstallStandIn("Full");
    world.RegisterFullInstall(full);
    {
        const FileHandle file(
            CreateFileA(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_NE(file.Get(), INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file.Get(), "not a program", 13, &written, nullptr);
    }
    const RunResult result = world.Run("-LOGGING -WAITFORACCESSTOCLOSE db.mdb", [](const MessageBoxRecord&) {
        return BoxAnswer::Ok;
    }, {}, 60000);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_TRUE(LinesInOrder(world.Log(), {"Timed Out - main Access window not found!", "Restoring registry keys",
                                           "Exiting application"}));
}

// Access ends before its window shows: the launcher notices at its next look and goes on.
// Access ends when the test lets it, once the launcher's log shows its first look has been
// made (a watch pass after the one that saw it), so the look that notices is the next one
// however slowly Access started.
TEST_P(LaunchEndToEnd, AccessEndingEarly)
{
    const std::string full = world.InstallStandIn("Full");
    world.RegisterFullInstall(full);
    world.StandIn("STANDIN_ACCESS_MODE", "exit");
    const std::string goName = "VeltraneTestAccessMayEnd";
    const KernelHandle go(CreateEventA(nullptr, TRUE, FALSE, goName.c_str()));
    ASSERT_TRUE(go);
    world.StandIn("STANDIN_ACCESS_GO_EVENT", goName);

    bool firstLookSeen = false;
    const RunResult result = world.Run("-LOGGING db.mdb", {}, [&](DWORD) {
        if (firstLookSeen) {
            SetEvent(go.Get());
        } else {
            firstLookSeen = LaunchWorld::Log().find("Checking for process...") != std::string::npos;
        }
    });

    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_TRUE(result.boxes.empty());
    EXPECT_TRUE(LinesInOrder(world.Log(), {"Wait timed out. Assuming process exited.",
                                           "Couldn't find main window of process after 1 tries. Killing process and exiting.",
                                           "Timed Out - main Access window not found!", "Restoring registry keys",
                                           "Exiting application"}));
}

INSTANTIATE_TEST_SUITE_P(Editions, LaunchEndToEnd, ::testing::Values(ShippedEdition(), EditionLauncher(2003)),
                         [](const auto& info) { return std::to_string(info.param.year); });

}  // namespace
