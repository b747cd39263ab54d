// The engine on real registry keys: planted descriptors, one command, the descriptors read back.
#include <gtest/gtest.h>

#include <windows.h>

#include <sddl.h>

#include <memory>
#include <string>
#include <vector>

#include "ChildTest.h"
#include "KeySecurity.h"
#include "RawRegistry.h"
#include "TestEnvironment.h"
#include "ThrowawayPrefix.h"
#include "WineProgramSettings.h"
#include "aclcore/AclArguments.h"
#include "aclcore/AclCommandLine.h"
#include "aclcore/RepairTargets.h"
#include "engine/CAclEngine.h"
#include "engine/CSD.h"
#include "engine/RunAclCommand.h"
#include "win32/SystemError.h"
#include "win32/UniqueHandle.h"

namespace {

const std::string Base = "SOFTWARE\\VELTRANEPERMISSIONSTESTS";

std::vector<std::string> lines;
void Record(const std::string& text)
{
    lines.push_back(text);
}

struct EngineRun {
    int result = -1;
    std::vector<std::string> lines;
};

// Runs one command as RunAclCommand does, with the engine's lines recorded.
EngineRun RunRecorded(const std::string& command)
{
    lines.clear();
    EngineRun run;
    {
        auto engine = std::make_unique<CAclEngine>();
        engine->output = Record;
        engine->resourceModule = GetModuleHandleA(nullptr);
        const std::vector<std::string> arguments = SplitAclCommand(command);
        run.result = ParseAclCommandLine(&arguments, engine.get());
        if (run.result == 0) {
            run.result = engine->Run();
        }
    }
    run.lines = lines;
    return run;
}

// The repair command for a key below Base.
std::string RepairCommand(const std::string& name)
{
    return AclCommandForKey(Base + "\\" + name, RegistryRoot::LocalMachine);
}

std::string NormalName(const std::string& name)
{
    return "machine\\" + Base + "\\" + name;
}

const std::string Success = "\nAclEngine finished successfully.";

class Engine : public testing::Test {
protected:
    void SetUp() override
    {
        RequireThrowawayPrefix();
        RemoveKeyTree(HKEY_LOCAL_MACHINE, Base);
    }
    void TearDown() override { RemoveKeyTree(HKEY_LOCAL_MACHINE, Base); }
};

TEST_F(Engine, ExplicitEntriesGoInheritedStayUsersGetFullControl)
{
    struct Case {
        std::string name;
        std::string planted;
        std::string repaired;
    };
    const std::vector<Case> cases = {
        // Explicit allow and deny entries in the DACL, explicit audit entries in the SACL.
        {"MIXED", "O:SYG:SYD:(D;;KR;;;AN)(A;;KA;;;WD)(A;CIID;KR;;;SY)(A;OICI;KW;;;BA)S:(AU;SA;KA;;;WD)(AU;CIIDFA;KR;;;SY)",
         "O:SYG:SYD:(A;CI;KA;;;BU)(A;CIID;KR;;;SY)S:(AU;CIIDFA;KR;;;SY)"},
        // Owner and group of any kind stay. A key without audit entries gets an empty SACL.
        {"OWNED", "O:BAG:BUD:(A;;KA;;;BA)", "O:BAG:BUD:(A;CI;KA;;;BU)S:"},
        // An explicit entry for the Users group is replaced by the one entry.
        {"USERS", "O:BAG:SYD:(A;;KR;;;BU)(D;;KW;;;BU)(A;CIID;KA;;;BA)",
         "O:BAG:SYD:(A;CI;KA;;;BU)(A;CIID;KA;;;BA)S:"},
    };
    for (const Case& c : cases) {
        PlantKey(HKEY_LOCAL_MACHINE, Base + "\\" + c.name, c.planted);
        const EngineRun run = RunRecorded(RepairCommand(c.name));
        EXPECT_EQ(run.result, 0) << c.name;
        EXPECT_EQ(run.lines, (std::vector<std::string>{"INFO: Processing ACL of: <" + NormalName(c.name) + ">",
                                                        Success}))
            << c.name;
        EXPECT_EQ(KeySddl(HKEY_LOCAL_MACHINE, Base + "\\" + c.name), c.repaired) << c.name;
        // Twice gives the same as once.
        EXPECT_EQ(RunRecorded(RepairCommand(c.name)).result, 0);
        EXPECT_EQ(KeySddl(HKEY_LOCAL_MACHINE, Base + "\\" + c.name), c.repaired) << c.name;
    }
}

TEST_F(Engine, ClearingAloneKeepsTheInheritedEntriesAndNeverOpensTheKeyToAll)
{
    PlantKey(HKEY_LOCAL_MACHINE, Base + "\\CLEARONLY", "O:BAG:SYD:(A;;KA;;;BA)(D;;KR;;;AN)(A;CIID;KR;;;SY)");
    const EngineRun run = RunRecorded("-on \"HKLM\\" + Base + "\\CLEARONLY\" -ot reg -actn clear -clr dacl");
    EXPECT_EQ(run.result, 0);
    // Without entries to set there is no new list; the cleared one is written, not a null DACL.
    EXPECT_EQ(KeySddl(HKEY_LOCAL_MACHINE, Base + "\\CLEARONLY"), "O:BAG:SYD:(A;CIID;KR;;;SY)");
}

TEST_F(Engine, SubkeysAreNotTouched)
{
    PlantKey(HKEY_LOCAL_MACHINE, Base + "\\PARENT", "O:BAG:SYD:(A;;KA;;;BA)");
    PlantKey(HKEY_LOCAL_MACHINE, Base + "\\PARENT\\Child", "O:BAG:SYD:(A;;KA;;;BA)(A;;KR;;;WD)");
    EXPECT_EQ(RunRecorded(RepairCommand("PARENT")).result, 0);
    EXPECT_EQ(KeySddl(HKEY_LOCAL_MACHINE, Base + "\\PARENT\\Child"), "O:BAG:SYD:(A;;KA;;;BA)(A;;KR;;;WD)");
}

TEST_F(Engine, AMissingKeyIsSkippedAsSuccessAndNotCreated)
{
    PlantKey(HKEY_LOCAL_MACHINE, Base, "O:BAG:SYD:(A;CI;KA;;;BA)");
    const EngineRun run = RunRecorded(RepairCommand("MISSING"));
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.lines, std::vector<std::string>{Success});
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, Base + "\\MISSING"));
    // Nor is a missing parent made.
    EXPECT_EQ(RunRecorded(AclCommandForKey("SOFTWARE\\VELTRANENOWHERE\\X", RegistryRoot::LocalMachine)).result, 0);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\VELTRANENOWHERE"));
}

TEST_F(Engine, AKeyThatCannotBeOpenedIsLeftAloneWithTheSystemText)
{
    const std::string planted = "O:BAG:SYD:(D;;KA;;;WD)";
    PlantKey(HKEY_LOCAL_MACHINE, Base + "\\DENIED", planted);
    const EngineRun run = RunRecorded(RepairCommand("DENIED"));
    EXPECT_EQ(run.result, 22);
    EXPECT_EQ(run.lines, std::vector<std::string>{"\nAclEngine finished with error(s): "
                                                  "\nOperating system error message: " +
                                                  SystemErrorText(ERROR_ACCESS_DENIED)});
    EXPECT_EQ(KeySddl(HKEY_LOCAL_MACHINE, Base + "\\DENIED"), planted);
}

TEST_F(Engine, ARefusedWriteIsReportedAndCountsAsDone)
{
    // Readable by all, but only its owner, LocalSystem, may change its permissions.
    const std::string planted = "O:SYG:SYD:(A;;KR;;;WD)";
    PlantKey(HKEY_LOCAL_MACHINE, Base + "\\READONLY", planted);
    const EngineRun run = RunRecorded(RepairCommand("READONLY"));
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.lines,
              (std::vector<std::string>{"INFO: Processing ACL of: <" + NormalName("READONLY") + ">",
                                        "ERROR: Writing SD to <" + NormalName("READONLY") +
                                            "> failed with: " + SystemErrorText(ERROR_ACCESS_DENIED),
                                        Success}));
    EXPECT_EQ(KeySddl(HKEY_LOCAL_MACHINE, Base + "\\READONLY"), planted);
}

TEST_F(Engine, NamesOfOneKeyAndRootWords)
{
    PlantKey(HKEY_LOCAL_MACHINE, Base + "\\NAMES", "O:BAG:SYD:(A;;KA;;;BA)");
    const std::string tail = " -ot reg -actn ace -ace \"n:S-1-5-32-545;p:full;s:y\" -actn clear -clr \"dacl,sacl\"";
    for (const std::string& name : {"HKEY_LOCAL_MACHINE\\" + Base + "\\NAMES", "hklm\\" + Base + "\\NAMES\\",
                                    "Machine\\" + Base + "\\NAMES\\\\"}) {
        const EngineRun run = RunRecorded("-on \"" + name + "\"" + tail);
        EXPECT_EQ(run.result, 0) << name;
        EXPECT_EQ(run.lines,
                  (std::vector<std::string>{"INFO: Processing ACL of: <" + NormalName("NAMES") + ">", Success}))
            << name;
    }
    EXPECT_EQ(KeySddl(HKEY_LOCAL_MACHINE, Base + "\\NAMES"), "O:BAG:SYD:(A;CI;KA;;;BU)S:");

    const EngineRun notARoot = RunRecorded("-on \"HKLX\\" + Base + "\\NAMES\"" + tail);
    EXPECT_EQ(notARoot.result, 20);
    EXPECT_EQ(notARoot.lines, std::vector<std::string>{"\nAclEngine finished with error(s): "});
}

TEST_F(Engine, RunFailuresAndTheirCodes)
{
    PlantKey(HKEY_LOCAL_MACHINE, Base + "\\CODES", "O:BAG:SYD:(A;;KA;;;BA)");
    const std::string on = "-on \"HKEY_LOCAL_MACHINE\\" + Base + "\\CODES\" -ot reg ";
    struct Case {
        std::string command;
        int result;
    };
    const std::vector<Case> cases = {
        {"-actn ace -ace \"n:S-1-5-32-545;p:full;s:y\"", 4},            // no object
        {on + "-actn ace -ace \"n:S-1-5-32-X;p:full;s:y\"", 6},         // not a SID
        {on + "-actn ace -ace \"n:S-1-5-32-545;p:write;s:y\"", 9},      // not a registry word
        {on + "-actn ace -ace \"n:No Such Account Here;p:full\"", 6},   // no such account
    };
    for (const Case& c : cases) {
        const EngineRun run = RunRecorded(c.command);
        EXPECT_EQ(run.result, c.result) << c.command;
        ASSERT_FALSE(run.lines.empty());
        EXPECT_EQ(run.lines.back().rfind("\nAclEngine finished with error(s): ", 0), 0u) << c.command;
    }
    EXPECT_EQ(KeySddl(HKEY_LOCAL_MACHINE, Base + "\\CODES"), "O:BAG:SYD:(A;;KA;;;BA)");
    // The entry point gives the same codes.
    EXPECT_EQ(RunAclCommand(""), 3);
    EXPECT_EQ(RunAclCommand(RepairCommand("CODES")), 0);
}

TEST_F(Engine, PrivilegesAreOffAfterEachCommand)
{
    PlantKey(HKEY_LOCAL_MACHINE, Base + "\\PRIVILEGES", "O:BAG:SYD:(A;;KA;;;BA)");
    EXPECT_EQ(RunAclCommand(RepairCommand("PRIVILEGES")), 0);
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    const KernelHandle tokenOwner(token);
    DWORD size = 0;
    GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    ASSERT_TRUE(GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size));
    const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
    for (const char* name : {"SeBackupPrivilege", "SeRestorePrivilege", "SeSecurityPrivilege",
                             "SeTakeOwnershipPrivilege"}) {
        LUID luid = {};
        ASSERT_TRUE(LookupPrivilegeValueA(nullptr, name, &luid));
        for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
            const LUID_AND_ATTRIBUTES& entry = privileges->Privileges[i];
            if (entry.Luid.LowPart == luid.LowPart && entry.Luid.HighPart == luid.HighPart) {
                EXPECT_EQ(entry.Attributes & SE_PRIVILEGE_ENABLED, 0u) << name;
            }
        }
    }
}

// Wine gives a program the Windows version set for its name when it starts, and privileges taken
// out of a token stay out: these cases run in a child copy of this program, on a key planted here.
const std::string RefusedKeyPlanted = "O:BAG:SYD:(A;;KA;;;BA)(D;;KR;;;AN)S:(AU;SA;KA;;;WD)";

TEST_F(Engine, RefusalsSeenInAProcessOfItsOwn)
{
    // No version: the prefix's own, with the privileges taken away in the child, which then
    // repairs the DACL alone.
    for (const std::string version : {"nt40", "win98", ""}) {
        PlantKey(HKEY_LOCAL_MACHINE, Base + "\\REFUSED", RefusedKeyPlanted);
        ChildTestRun run;
        run.test = "EngineInChild.*";
        run.windowsVersion = version;
        const ChildTestResult child = RunChildTest(run);
        EXPECT_EQ(child.exitCode, 0u) << version;
        EXPECT_EQ(child.report, "ran\n") << version;
        EXPECT_EQ(KeySddl(HKEY_LOCAL_MACHINE, Base + "\\REFUSED"),
                  version.empty() ? "O:BAG:SYD:(A;CI;KA;;;BU)S:(AU;SA;KA;;;WD)" : RefusedKeyPlanted)
            << version;
    }
}

// Takes the privileges out of this process's token for good.
void RemovePrivileges(const std::vector<const char*>& names)
{
    KernelHandle token;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Receive()));
    for (const char* name : names) {
        TOKEN_PRIVILEGES removal = {};
        removal.PrivilegeCount = 1;
        ASSERT_TRUE(LookupPrivilegeValueA(nullptr, name, &removal.Privileges[0].Luid)) << name;
        removal.Privileges[0].Attributes = SE_PRIVILEGE_REMOVED;
        EXPECT_TRUE(AdjustTokenPrivileges(token.Get(), FALSE, &removal, sizeof removal, nullptr, nullptr)) << name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << name;
    }
}

// Owner, group and DACL as SDDL: what a process without SeSecurityPrivilege may read.
std::string KeySddlWithoutSacl(const std::string& path)
{
    const SECURITY_INFORMATION parts = OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION |
                                       DACL_SECURITY_INFORMATION;
    RegistryKeyHandle key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, READ_CONTROL, key.Receive()) != ERROR_SUCCESS) {
        return "(cannot open " + path + ")";
    }
    DWORD size = 0;
    RegGetKeySecurity(key.Get(), parts, nullptr, &size);
    std::vector<BYTE> descriptor(size > 0 ? size : 1);
    const LONG status = RegGetKeySecurity(key.Get(), parts, descriptor.data(), &size);
    LocalMemory<char*> text;
    if (status != ERROR_SUCCESS || !ConvertSecurityDescriptorToStringSecurityDescriptorA(
                                       descriptor.data(), SDDL_REVISION_1, parts, text.Receive(), nullptr)) {
        return "(cannot read " + path + ")";
    }
    return text.Get();
}

// Run only in a child of Engine.RefusalsSeenInAProcessOfItsOwn.
TEST(EngineInChild, RefusesOldWindowsAndReportsRefusedPrivileges)
{
    if (!IsChildProcess()) {
        GTEST_SKIP() << "runs in a child of Engine.RefusalsSeenInAProcessOfItsOwn";
    }
    const std::string fail = "\nAclEngine finished with error(s): ";
    if (!ChildWindowsVersion().empty()) {
        // Not NT, or NT 4: the engine stops before it touches anything.
        const EngineRun run = RunRecorded(RepairCommand("REFUSED"));
        EXPECT_EQ(run.result, 37);
        EXPECT_EQ(run.lines, (std::vector<std::string>{
                                 "ERROR: AclEngine works only on NT based operating systems newer than NT4.", fail}));
    } else {
        RemovePrivileges({"SeBackupPrivilege", "SeRestorePrivilege", "SeSecurityPrivilege"});
        const std::string backup =
            "INFO: Privilege 'Back up files and directories' could not be enabled. This can probably be ignored.";
        const std::string restore =
            "INFO: Privilege 'Restore files and directories' could not be enabled. This can probably be ignored.";
        const std::string processing = "INFO: Processing ACL of: <" + NormalName("REFUSED") + ">";

        // The SACL cannot be read without its privilege: code 12, and the key stays as it was.
        const EngineRun both = RunRecorded(RepairCommand("REFUSED"));
        EXPECT_EQ(both.result, 12);
        ASSERT_EQ(both.lines.size(), 5u);
        EXPECT_EQ(both.lines[0], backup);
        EXPECT_EQ(both.lines[1], restore);
        EXPECT_EQ(both.lines[2], processing);
        EXPECT_EQ(both.lines[3].rfind("ERROR: Reading the SD from <" + NormalName("REFUSED") + "> failed with: ", 0),
                  0u)
            << both.lines[3];
        EXPECT_EQ(both.lines[4].rfind(fail, 0), 0u) << both.lines[4];
        EXPECT_EQ(KeySddlWithoutSacl(Base + "\\REFUSED"), "O:BAG:SYD:(A;;KA;;;BA)(D;;KR;;;AN)");

        // The DACL alone needs none of them: the refusals are only noted.
        const EngineRun dacl = RunRecorded("-on \"HKLM\\" + Base +
                                           "\\REFUSED\" -ot reg -actn ace -ace \"n:S-1-5-32-545;p:full;s:y\" "
                                           "-actn clear -clr dacl");
        EXPECT_EQ(dacl.result, 0);
        EXPECT_EQ(dacl.lines, (std::vector<std::string>{backup, restore, processing, Success}));
    }
    ReportFromChild("ran");
}

TEST_F(Engine, TheBackupOpenOfAVanishedKeyCreatesNothing)
{
    PlantKey(HKEY_LOCAL_MACHINE, Base + "\\VANISHING", "O:BAG:SYD:(A;;KA;;;BA)");
    HKEY opened = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, (Base + "\\VANISHING").c_str(), 0, KEY_READ, &opened), ERROR_SUCCESS);
    RegistryKeyHandle key(opened);
    // The key goes between the engine's two opens.
    ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, (Base + "\\VANISHING").c_str()), ERROR_SUCCESS);
    RegistryKeyHandle backup;
    const LONG status = OpenSameKeyWithBackupIntent(key.Get(), KEY_READ, backup);
    key.Close();
    backup.Close();
    // Whether the stale handle still opens is the system's affair; a key must not come of it.
    (void)status;
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, Base + "\\VANISHING"));
}

TEST_F(Engine, TheDescriptorReadFallsBackWhenTheSizeProbeIsRefused)
{
    PlantKey(HKEY_LOCAL_MACHINE, Base + "\\PROBE", "O:BAG:SYD:(A;;KA;;;BA)S:(AU;SA;KA;;;WD)");
    HKEY opened = nullptr;
    // A handle without ACCESS_SYSTEM_SECURITY may not read the SACL: the probe fails, but not for
    // want of a buffer, and no descriptor may come of it.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, (Base + "\\PROBE").c_str(), 0, KEY_READ, &opened), ERROR_SUCCESS);
    RegistryKeyHandle key(opened);
    DWORD status = 0;
    const auto refused =
        ReadKernelObjectSecurity(key.Get(), DACL_SECURITY_INFORMATION | SACL_SECURITY_INFORMATION, status);
    EXPECT_FALSE(refused);
    EXPECT_NE(status, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_NE(status, static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    const auto granted = ReadKernelObjectSecurity(key.Get(), DACL_SECURITY_INFORMATION, status);
    key.Close();
    EXPECT_TRUE(granted);
    EXPECT_EQ(status, static_cast<DWORD>(ERROR_SUCCESS));

    // The engine's read then comes from the named-security call and still holds both lists.
    CAclEngine engine;
    engine.output = Record;
    CSD sd(engine);
    ASSERT_EQ(sd.Read("machine\\" + Base + "\\PROBE", 4, DACL_SECURITY_INFORMATION | SACL_SECURITY_INFORMATION), 0);
    EXPECT_NE(sd.dacl, nullptr);
    EXPECT_NE(sd.sacl, nullptr);
}

// The text a message DLL itself holds for `code`, read as data; empty when it has none.
std::string MessageOfModule(const std::string& path, DWORD code)
{
    const ModuleHandle module(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!module) {
        return {};
    }
    char text[1024] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS, module.Get(),
                                        code, 0, text, sizeof text, nullptr);
    return std::string(text, length);
}

TEST_F(Engine, NetworkErrorTextsComeFromTheSystemFolderOnly)
{
    // A netmsg.dll in the current folder, made eligible for this program.
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(sizeof temp, temp);
    const std::string folder = std::string(temp) + "VeltraneNetmsg";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string planted = folder + "\\netmsg.dll";
    ASSERT_TRUE(CopyFileA((EnvironmentText("VELTRANE_TEST_BIN") + "\\planted-dlls\\netmsg.dll").c_str(),
                          planted.c_str(), FALSE));
    WineProgramSettings settings("win_permissions.exe");
    ASSERT_NO_THROW(settings.SetDllOverride("netmsg", "native,builtin"));
    char previous[MAX_PATH + 1] = {};
    GetCurrentDirectoryA(sizeof previous, previous);
    SetCurrentDirectoryA(folder.c_str());

    // The planted copy is loaded as data only, so its code never runs; what would show is its
    // own text for 2102.
    const std::string plantedText = "Planted text for network error 2102.\r\n";
    EXPECT_EQ(MessageOfModule(planted, 2102), plantedText);

    CAclEngine engine;
    EXPECT_EQ(engine.GetOsErrorText(ERROR_ACCESS_DENIED), SystemErrorText(ERROR_ACCESS_DENIED));
    EXPECT_NE(engine.GetOsErrorText(2102), plantedText);

    SetCurrentDirectoryA(previous);
    settings.Clear();
    EXPECT_EQ(GetModuleHandleA("netmsg.dll"), nullptr);
    EXPECT_EQ(GetFileAttributesA((planted + ".loaded").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
