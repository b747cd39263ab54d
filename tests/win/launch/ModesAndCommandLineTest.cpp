// The one-shot modes and the forms of Access's command line, through whole launcher runs.
#include <gtest/gtest.h>
#include <windows.h>

#include <shlobj.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LaunchWorld.h"
#include "WineProgramSettings.h"
#include "win32/RegKey.h"
#include "win32/UniqueHandle.h"

namespace {

// The default value of HKEY_CLASSES_ROOT\Access.Application\CurVer. The restore test overwrites it
// so that a restore has something to put back.
const ValueName CurVer{HKEY_CLASSES_ROOT, "Access.Application\\CurVer", ""};

// Reads the whole file as raw bytes. A file that cannot be opened leaves the stream failed, and
// the iterator range is then empty, so the result is "".
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Any attribute result other than INVALID_FILE_ATTRIBUTES counts, so a folder of that path also
// exists here.
bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Whether a file of this name lies anywhere below the folder.
bool FoundBelow(const std::string& folder, const std::string& name)
{
    WIN32_FIND_DATAA found;
    // The search handle is closed when FindHandle goes out of scope. A folder that does not exist
    // fails FindFirstFileA and gives false.
    const FindHandle search(FindFirstFileA((folder + "\\*").c_str(), &found));
    if (!search) {
        return false;
    }
    bool result = false;
    // In a do-while, continue jumps to the condition, so FindNextFileA still advances past "." and
    // "..". Skipping them keeps the recursion from re-entering the folder itself or its parent
    // forever. The loop stops at the first match, and a subfolder that holds no match only sets
    // result back to false.
    do {
        const std::string entry = found.cFileName;
        if (entry == "." || entry == "..") {
            continue;
        }
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            result = FoundBelow(folder + "\\" + entry, name);
        } else {
            // File names are compared without regard to case, as Windows file names are.
            result = _stricmp(entry.c_str(), name.c_str()) == 0;
        }
    } while (!result && FindNextFileA(search.Get(), &found));
    return result;
}

// The name is joined without a separator, so this relies on TempFolder() returning a path that
// ends in a backslash.
std::string CaptureFile()
{
    return LaunchWorld::TempFolder() + "~QXReg.dat";
}

// The two lines the launcher logs when a one-shot mode ends the run. Tests append them after the
// mode's own lines to check both presence and order.
const std::vector<std::string> ExitLines = {"Exiting Veltrane because we did one of the following:",
                                            "capture values, restore values, open keys, set trusted folder location."};

// Takes the first list by value and appends the second. For example, With({"-capture"}, ExitLines)
// yields three lines, "-capture" first.
std::vector<std::string> With(std::vector<std::string> lines, const std::vector<std::string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// With both switches only the capture runs; a later -RESTORE puts the captured values back,
// deletes the file, and while Access runs asks again after every OK until it has been closed.
TEST(Modes, CaptureThenRestoreWhileAccessRuns)
{
    LaunchWorld world(ShippedEdition());
    // Plants CurVer as Access.Application.11 so the snapshot of 2002's captured values holds a
    // known state to compare against after the restore.
    world.PlantCapturedValues("Access.Application.11");
    const std::vector<ValueName> captured = CapturedValues(2002);
    const Snapshot before = Export(captured);

    // Both switches are given, yet the log must show only "-capture" and no Access discovery, so
    // the capture alone ends the run.
    RunResult result = world.Run("-LOGGING -CAPTURE -RESTORE db.mdb");
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_TRUE(result.boxes.empty());
    EXPECT_TRUE(Exists(CaptureFile()));
    EXPECT_TRUE(GetFileAttributesA(CaptureFile().c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_TRUE(LinesInOrder(world.Log(), With({"-capture"}, ExitLines)));
    EXPECT_EQ(world.Log().find("-restore"), std::string::npos);
    EXPECT_EQ(world.Log().find("Discovering Access locations."), std::string::npos) << "Access is not launched";

    // These two changes make the registry differ from the snapshot, so an empty Differences()
    // afterwards proves the restore rewrote them.
    WriteString(CurVer, "Access.Application.16");
    DeleteValue({HKEY_CLASSES_ROOT, ".mdb", ""});
    const std::string standIn = world.InstallStandIn("Running");
    const KernelHandle access = LaunchWorld::StartStandInByItself(standIn);
    // Removing the first run's log makes the later LinesInOrder check see only this run's lines.
    DeleteFileA(LaunchWorld::LogPath().c_str());
    int boxes = 0;
    std::vector<std::string> differencesAtFirstBox;
    // At the first box the differences are recorded, which shows the values were already back
    // before any box asked. At the second box Access is killed and awaited for up to 10 s, so the
    // launcher's next check finds none and shows no third box.
    result = world.Run("-LOGGING -RESTORE", [&](const MessageBoxRecord&) {
        if (++boxes == 1) {
            differencesAtFirstBox = Differences(captured, before, Export(captured));
        }
        if (boxes == 2) {
            TerminateProcess(access.Get(), 0);
            WaitForSingleObject(access.Get(), 10000);
        }
        return BoxAnswer::Ok;
    });

    EXPECT_EQ(result.exitCode, 0u);
    // ASSERT, so the per-box checks below run only when exactly two boxes appeared.
    ASSERT_EQ(result.boxes.size(), 2u) << "one box more after the OK while Access still ran";
    for (const MessageBoxRecord& box : result.boxes) {
        EXPECT_EQ(box.caption, "MSAccess is running");
        EXPECT_EQ(box.text, "Please close down Access and then click OK to continue.");
        EXPECT_FALSE(box.hasIcon);
        EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
    }
    EXPECT_EQ(differencesAtFirstBox, std::vector<std::string>{}) << "the values are back before the box asks";
    EXPECT_EQ(Differences(captured, before, Export(captured)), std::vector<std::string>{});
    EXPECT_FALSE(Exists(CaptureFile()));
    EXPECT_TRUE(LinesInOrder(world.Log(), With({"-restore"}, ExitLines)));
}

// All one-shot modes at once (2007 and later): capture, trusted folder, open keys, in this order;
// Access is not started.
TEST(Modes, AllOneShotModesTogether)
{
    LaunchWorld world(TestEdition(2007));
    world.InstallBoth();
    world.WatchValues({});
    const std::string permissionsRecord = LaunchWorld::Root() + "\\permissions.txt";
    world.StandIn("STANDIN_PERMISSIONS_RECORD", permissionsRecord);

    const RunResult result =
        world.Run("-LOGGING -OPENKEYS -NOPROGRESS -TRUSTEDFOLDER=\"C:\\Trusted Place\" -CAPTURE db.mdb");

    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_TRUE(result.boxes.empty());
    EXPECT_TRUE(LinesInOrder(world.Log(), With({"-capture", "2007 - setting trusting folder location to: C:\\Trusted Place",
                                                "-openkeys"},
                                               ExitLines)));
    EXPECT_TRUE(Exists(CaptureFile()));
    const std::string permissions = ReadText(permissionsRecord);
    // The record line is the program's path, a tab, its command line and a newline. With
    // -NOPROGRESS that command line is "noprogress".
    EXPECT_NE(permissions.find("\\VeltranePermissions.exe\tnoprogress\n"), std::string::npos) << permissions;
    // FoundBelow also searches subfolders, so the check fails if the program is left in any folder
    // below the temporary one.
    EXPECT_FALSE(FoundBelow(LaunchWorld::TempFolder(), "VeltranePermissions.exe")) << "the program's file is gone";
    EXPECT_FALSE(world.Record()) << "Access is not started";

    const std::string locationsKey = "Software\\Microsoft\\Office\\12.0\\Access\\Security\\Trusted Locations";
    // The location of a folder: its subkey, "" when there is none.
    const auto locationOf = [&](const std::string& folder) {
        RegKey locations;
        EXPECT_EQ(locations.Open(HKEY_CURRENT_USER, locationsKey.c_str(), KEY_READ), ERROR_SUCCESS);
        std::vector<std::string> names;
        EXPECT_EQ(locations.SubKeyNames(names), ERROR_SUCCESS);
        for (const std::string& name : names) {
            const RawValue path = ReadRaw({HKEY_CURRENT_USER, locationsKey + "\\" + name, "Path"});
            if (Describe(path) == "REG_SZ \"" + folder + "\"") {
                return locationsKey + "\\" + name;
            }
        }
        return std::string();
    };
    // Only the folder path with a trailing backslash matches, so the stored Path is expected to
    // carry one although the switch gave none.
    const std::string location = locationOf("C:\\Trusted Place\\");
    ASSERT_FALSE(location.empty());
    EXPECT_FALSE(ReadRaw({HKEY_CURRENT_USER, location, "AllowSubfolders"}).Exists()) << "no -SUBFOLDERS";

    // With -SUBFOLDERS the folder's subfolders are trusted too.
    const RunResult withSubfolders = world.Run("-SUBFOLDERS -TRUSTEDFOLDER=\"C:\\Whole Tree\" db.mdb");
    EXPECT_EQ(withSubfolders.exitCode, 0u);
    const std::string tree = locationOf("C:\\Whole Tree\\");
    ASSERT_FALSE(tree.empty());
    EXPECT_EQ(Describe(ReadRaw({HKEY_CURRENT_USER, tree, "AllowSubfolders"})), "REG_DWORD 1");
}

// -OPENKEYS alone ends the run, also for 2003, and also on Windows NT 4 where it repairs nothing;
// -TRUSTEDFOLDER has no effect below 2007, and an empty one none at all: the launch goes ahead.
TEST(Modes, OpenKeysAloneAndTrustedFolderThatDoesNotCount)
{
    {
        LaunchWorld world(TestEdition(2003));
        world.InstallBoth();
        world.WatchValues({});
        const std::string permissionsRecord = LaunchWorld::Root() + "\\permissions.txt";
        world.StandIn("STANDIN_PERMISSIONS_RECORD", permissionsRecord);
        RunResult result = world.Run("-LOGGING -OPENKEYS db.mdb");
        EXPECT_EQ(result.exitCode, 0u);
        EXPECT_TRUE(LinesInOrder(world.Log(), With({"-openkeys"}, ExitLines)));
        EXPECT_NE(ReadText(permissionsRecord).find("\\VeltranePermissions.exe\t\n"), std::string::npos)
            << "progress shown: an empty command line";
        EXPECT_FALSE(world.Record());

        // Windows NT 4: the permissions program does not run, yet the run ends as a mode.
        WineProgramSettings settings(world.edition().program);
        // The launcher's program is made to see Windows NT 4 for this run only. Clear() removes
        // the setting before the next run.
        settings.SetWindowsVersion("nt40");
        DeleteFileA(permissionsRecord.c_str());
        DeleteFileA(LaunchWorld::LogPath().c_str());
        result = world.Run("-LOGGING -OPENKEYS db.mdb");
        settings.Clear();
        EXPECT_EQ(result.exitCode, 0u);
        EXPECT_TRUE(LinesInOrder(world.Log(), ExitLines));
        // Here no "-openkeys" line is logged, yet ExitLines still are, so the switch ends the run
        // as a mode without repairing.
        EXPECT_EQ(world.Log().find("-openkeys"), std::string::npos);
        EXPECT_FALSE(Exists(permissionsRecord)) << "the permissions program did not run";
        EXPECT_FALSE(world.Record());

        world.StandIn("STANDIN_ACCESS_LIFETIME_MS", "0");
        DeleteFileA(LaunchWorld::LogPath().c_str());
        // The record shows Access was started, which means 2003 treated -TRUSTEDFOLDER as no mode
        // at all.
        result = world.Run("-LOGGING -TRUSTEDFOLDER=\"C:\\Trusted\" -WAIT=0 db.mdb");
        EXPECT_EQ(result.exitCode, 0u);
        EXPECT_TRUE(world.Record()) << "2003 ignores -TRUSTEDFOLDER and launches\n" << world.Log();
    }
    {
        LaunchWorld world(TestEdition(2007));
        world.InstallBoth();
        world.WatchValues({});
        world.StandIn("STANDIN_ACCESS_LIFETIME_MS", "0");
        const RunResult result = world.Run("-TRUSTEDFOLDER=\"\" -WAIT=0 db.mdb");
        EXPECT_EQ(result.exitCode, 0u);
        EXPECT_TRUE(world.Record()) << "an empty folder is no mode";
    }
}

// Where -CMD points: HKCU\ and HKLM\ in upper case choose the root; anything else is a key under
// the local machine. The value, one blank and the rest of the command line make Access's line.
TEST(CommandLine, CmdForms)
{
    LaunchWorld world(ShippedEdition());
    const std::string full = world.InstallStandIn("Full");
    world.RegisterFullInstall(full);
    world.WatchValues({});
    world.StandIn("STANDIN_ACCESS_LIFETIME_MS", "0");
    WriteString({HKEY_CURRENT_USER, "Software\\VeltraneTests\\App", "CmdLine"}, "user.mdb");
    WriteString({HKEY_LOCAL_MACHINE, "Software\\VeltraneTests\\App", "CmdLine"}, "machine.mdb");
    WriteString({HKEY_LOCAL_MACHINE, "Software\\VeltraneTests\\App", "Other"}, "other.mdb");
    // The Empty key has a blank CmdLine and a blank TitleBar, unlike App, which has no Run-Time
    // Options. This is what produces the two different title lines in the cases below.
    WriteString({HKEY_LOCAL_MACHINE, "Software\\VeltraneTests\\Empty", "CmdLine"}, "");
    WriteString({HKEY_LOCAL_MACHINE, "Software\\VeltraneTests\\Empty\\Run-Time Options", "TitleBar"}, "");
    // A machine key literally named "hkcu\...", so a lower-case prefix is shown to be read as a
    // path under the local machine: "lower.mdb".
    WriteString({HKEY_LOCAL_MACHINE, "hkcu\\Software\\VeltraneTests\\App", "CmdLine"}, "lower.mdb");
    const struct {
        const char* arguments;
        const char* accessLine;
        const char* titleLine;
    } cases[] = {
        {"-CMD=\"HKCU\\Software\\VeltraneTests\\App\" /x", "user.mdb /x", "No registry title. Making it generic"},
        {"-CMD=\"HKLM\\Software\\VeltraneTests\\App\" /x", "machine.mdb /x", nullptr},
        {"-CMD=\"Software\\VeltraneTests\\App\" /x", "machine.mdb /x", nullptr},
        {"-CMD=\"hkcu\\Software\\VeltraneTests\\App\" /x", "lower.mdb /x", nullptr},
        {"-CMD=\"HKLM\\Software\\VeltraneTests\\App\" -VALUE=\"Other\"", "other.mdb ", nullptr},
        {"-CMD=\"Software\\VeltraneTests\\Empty\" /x", " /x", "Using registry title: "},
        {"-CMD=\"Software\\VeltraneTests\\Missing\" db.mdb", "db.mdb", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Deleting the record and the log before each case keeps a previous case's output from
        // satisfying this one.
        DeleteFileA(world.RecordPath().c_str());
        DeleteFileA(LaunchWorld::LogPath().c_str());
        const RunResult result = world.Run(std::string("-LOGGING -WAIT=0 ") + c.arguments);
        EXPECT_EQ(result.exitCode, 0u);
        const auto record = world.Record();
        ASSERT_TRUE(record) << world.Log();
        // Access's line is the quoted executable, one blank, then the case's line. For example,
        // the -VALUE case gives "other.mdb " because the rest after the switches is empty. The
        // Missing case gives "db.mdb" with no leading blank.
        EXPECT_EQ(record->commandLine, "\"" + full + "\" " + c.accessLine);
        if (c.titleLine) {
            EXPECT_TRUE(LinesInOrder(world.Log(), {c.titleLine}));
        }
    }
}

// -SECFILE: "quorbel.exe" beside the file takes Access's place with the file alone as its line;
// without it Access starts as usual.
TEST(CommandLine, SecFileWithAndWithoutQuorbel)
{
    LaunchWorld world(ShippedEdition());
    const std::string full = world.InstallStandIn("Full");
    world.RegisterFullInstall(full);
    world.WatchValues({});
    world.StandIn("STANDIN_ACCESS_LIFETIME_MS", "1000");
    const std::string secFile = LaunchWorld::Root() + "\\Secure\\app.mdw";

    // The Secure folder does not exist yet, so no quorbel.exe lies beside app.mdw. The log still
    // says "Launching with Quorbel.exe", but the executable does not change and Access gets
    // "db.mdb".
    RunResult result = world.Run("-LOGGING -WAIT=0 -SECFILE=\"" + secFile + "\" db.mdb");
    EXPECT_EQ(result.exitCode, 0u);
    ASSERT_TRUE(world.Record());
    EXPECT_EQ(world.Record()->commandLine, "\"" + full + "\" db.mdb");
    EXPECT_TRUE(LinesInOrder(world.Log(), {"Launching with Quorbel.exe", "Getting ready to launch Access: " + full}));
    EXPECT_EQ(world.Log().find("Executable location changed to: "), std::string::npos);

    const std::string quorbel = LaunchWorld::Root() + "\\Secure\\quorbel.exe";
    CreateDirectoryA((LaunchWorld::Root() + "\\Secure").c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(full.c_str(), quorbel.c_str(), FALSE));
    DeleteFileA(world.RecordPath().c_str());
    DeleteFileA(LaunchWorld::LogPath().c_str());
    result = world.Run("-LOGGING -WAIT=0 -SECFILE=\"" + secFile + "\" db.mdb");
    EXPECT_EQ(result.exitCode, 0u);
    ASSERT_TRUE(world.Record());
    // Quorbel's line is the quoted quorbel path, one blank and the security file's path alone,
    // unquoted; "db.mdb" is dropped.
    EXPECT_EQ(world.Record()->commandLine, "\"" + quorbel + "\" " + secFile);
    EXPECT_TRUE(LinesInOrder(world.Log(), {"Launching with Quorbel.exe", "Executable location changed to: " + quorbel,
                                           "Getting ready to launch Access: " + quorbel,
                                           "Found main Access window - shutting down"}));
}

// -WINDOWSPROFILE: the database path moves into the local application-data folder and stays one
// quoted argument, also when the command line names no drive or starts with an unquoted one.
TEST(CommandLine, WindowsProfileKeepsThePathOneArgument)
{
    LaunchWorld world(ShippedEdition());
    const std::string full = world.InstallStandIn("Full");
    world.RegisterFullInstall(full);
    world.WatchValues({});
    world.StandIn("STANDIN_ACCESS_LIFETIME_MS", "0");
    char local[MAX_PATH] = {};
    // The folder is resolved in the test process to build the expected lines; failure stops the
    // test before any case runs.
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local)));
    const struct {
        const char* rest;
        std::string accessLine;
    } cases[] = {
        {"\"C:\\Apps\\Orders.MDB\" /runtime", "\"" + std::string(local) + "\\orders.mdb\" \"C:\\Apps\\Orders.MDB\" /runtime"},
        {"\"Data\\Orders.MDB\" /runtime", "\"" + std::string(local) + "\\orders.mdb\" \"Data\\Orders.MDB\" /runtime"},
        {"C:\\Apps\\Orders.MDB /runtime", "\"" + std::string(local) + "\\orders.mdb\" C:\\Apps\\Orders.MDB /runtime"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rest);
        // Each case must create its own record, so the previous one is removed first.
        DeleteFileA(world.RecordPath().c_str());
        const RunResult result = world.Run(std::string("-WAIT=0 -WINDOWSPROFILE ") + c.rest);
        EXPECT_EQ(result.exitCode, 0u);
        ASSERT_TRUE(world.Record());
        EXPECT_EQ(world.Record()->commandLine, "\"" + full + "\" " + c.accessLine);
    }
}

}  // namespace
