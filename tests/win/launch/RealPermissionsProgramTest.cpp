// The shipped launcher with the real permissions program inside: -OPENKEYS and the "Registry
// Error" repair offer repair planted keys end to end, and the program's file does not stay behind.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "KeySecurity.h"
#include "LaunchWorld.h"
#include "TempFiles.h"
#include "ThrowawayPrefix.h"
#include "win32/UniqueHandle.h"

namespace {

// Explicit allow, deny and audit entries that the repair removes, inherited ones it keeps.
const std::string Planted = "O:BAG:SYD:(A;;KA;;;BA)(D;;KW;;;AN)(A;CIID;KR;;;SY)S:(AU;SA;KA;;;WD)(AU;IDFA;KR;;;SY)";
const std::string Repaired = "O:BAG:SYD:(A;CI;KA;;;BU)(A;CIID;KR;;;SY)S:(AU;IDFA;KR;;;SY)";

// A target of each root: two below HKEY_CLASSES_ROOT and one of the two HKEY_LOCAL_MACHINE keys.
const std::vector<std::string> PlantedKeys = {
    "SOFTWARE\\Classes\\Access.Application",
    "SOFTWARE\\Classes\\.mdb",
    "SOFTWARE\\Microsoft\\Office\\Common",
};

const char* const CurVerKey = "SOFTWARE\\Classes\\Access.Application\\CurVer";

class RealPermissionsProgram : public testing::Test {
protected:
    void SetUp() override
    {
        RequireThrowawayPrefix();
        world.InstallBoth();
        world.WatchValues({});
    }
    void TearDown() override
    {
        for (const std::string& key : PlantedKeys) {
            RemoveKeyTree(HKEY_LOCAL_MACHINE, key);
        }
    }

    LaunchWorld world{ShippedEdition()};
};

BOOL CALLBACK FindOtherProcessDialog(HWND window, LPARAM found)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char className[256] = {};
    GetClassNameA(window, className, sizeof className);
    if (owner != GetCurrentProcessId() && IsWindowVisible(window) && std::string(className) == "#32770") {
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
    }
    return TRUE;
}

// Whether a dialog of another process than this one shows: the permissions program's progress.
bool OtherProcessDialogShows()
{
    bool found = false;
    EnumWindows(FindOtherProcessDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Watches the whole run for the progress dialog; the runner's own box answering is not needed,
// since -OPENKEYS shows no box.
std::function<void(DWORD)> WatchForProgress(bool& seen)
{
    return [&seen](DWORD launcherId) {
        KernelHandle launcher(OpenProcess(SYNCHRONIZE, FALSE, launcherId));
        while (launcher && WaitForSingleObject(launcher.Get(), 5) == WAIT_TIMEOUT) {
            seen = seen || OtherProcessDialogShows();
        }
    };
}

TEST_F(RealPermissionsProgram, OpenKeysRepairsThePlantedKeysAndLeavesNothingBehind)
{
    for (const bool noProgress : {true, false}) {
        for (const std::string& key : PlantedKeys) {
            PlantKey(HKEY_LOCAL_MACHINE, key, Planted);
        }
        const std::vector<std::string> tempBefore = FolderEntries(LaunchWorld::TempFolder());
        DeleteFileA(LaunchWorld::LogPath().c_str());
        bool progressSeen = false;

        const RunResult result = world.Run(std::string("-LOGGING -OPENKEYS ") + (noProgress ? "-NOPROGRESS " : "") +
                                               "db.mdb",
                                           {}, WatchForProgress(progressSeen));

        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 0u);
        EXPECT_TRUE(result.boxes.empty());
        EXPECT_EQ(progressSeen, !noProgress) << "the program receives \"noprogress\" exactly with -NOPROGRESS";
        EXPECT_TRUE(
            LinesInOrder(world.Log(), {"-openkeys", "Exiting Veltrane because we did one of the following:"}));
        for (const std::string& key : PlantedKeys) {
            EXPECT_EQ(KeySddl(HKEY_LOCAL_MACHINE, key), Repaired) << key;
        }
        EXPECT_EQ(FolderEntries(LaunchWorld::TempFolder()), tempBefore) << "the program and its folder are gone";
        EXPECT_FALSE(world.Record()) << "Access is not started";
    }
}

// CurVer may be read but not written, as on a machine whose permissions an installer broke, and
// its parent Access.Application carries explicit entries. The user accepts the repair offer: the
// real program runs from the temporary folder and resets the parent, and the launch goes on.
// Windows would pass the parent's new inheritable entry down to CurVer; Wine does not, so the
// test checks what the repair itself did, not the launcher's second write.
TEST_F(RealPermissionsProgram, RepairOfferAcceptedRunsTheRealProgram)
{
    PlantKey(HKEY_LOCAL_MACHINE, PlantedKeys[0], Planted);
    const ValueName curVer{HKEY_CLASSES_ROOT, "Access.Application\\CurVer", ""};
    WriteString(curVer, "Access.Application.14");
    const std::string readOnly = "O:BAG:SYD:(A;;KR;;;WD)S:";
    PlantKey(HKEY_LOCAL_MACHINE, CurVerKey, readOnly);
    {
        RegistryKeyHandle probe;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, CurVerKey, 0, KEY_SET_VALUE, probe.Receive()), ERROR_ACCESS_DENIED)
            << "the planted key must refuse the launcher's write";
    }
    world.StandIn("STANDIN_ACCESS_LIFETIME_MS", "0");
    const std::vector<std::string> tempBefore = FolderEntries(LaunchWorld::TempFolder());

    const RunResult result = world.Run("-LOGGING -WAIT=0 db.mdb", [](const MessageBoxRecord& box) {
        return box.caption == "Registry Error" ? BoxAnswer::Yes : BoxAnswer::Ok;
    });

    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0u);
    ASSERT_FALSE(result.boxes.empty()) << world.Log();
    EXPECT_EQ(result.boxes[0].caption, "Registry Error");
    EXPECT_EQ(result.boxes[0].buttons, (std::vector<std::string>{"&Yes", "&No"}));
    EXPECT_EQ(result.boxes[0].defaultButton, "&Yes");
    EXPECT_TRUE(LinesInOrder(world.Log(), {"Set string: HKEY_CLASSES_ROOT - 'Access.Application\\CurVer' / '' -> 'Access.Application.12'",
                                           "2007 - Permissions have been repaired.", "Restoring registry keys"}));
    EXPECT_EQ(KeySddl(HKEY_LOCAL_MACHINE, PlantedKeys[0]), Repaired);
    EXPECT_EQ(KeySddl(HKEY_LOCAL_MACHINE, CurVerKey), readOnly) << "not a target of its own";
    EXPECT_TRUE(world.Record()) << "Access was started";
    EXPECT_EQ(Describe(ReadRaw(curVer)), "REG_SZ \"Access.Application.14\"");
    EXPECT_EQ(FolderEntries(LaunchWorld::TempFolder()), tempBefore) << "the program and its folder are gone";
}

}  // namespace
