// The whole permissions program, started as the launcher starts it, on planted keys.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "KeySecurity.h"
#include "ProgramRun.h"
#include "TestEnvironment.h"
#include "ThrowawayPrefix.h"
#include "WineProgramSettings.h"
#include "aclcore/RepairTargets.h"
#include "win32/SystemError.h"

namespace {

const std::string Planted = "O:BAG:SYD:(A;;KA;;;BA)(D;;KW;;;AN)(A;CIID;KR;;;SY)S:(AU;SA;KA;;;WD)(AU;IDFA;KR;;;SY)";
const std::string Repaired = "O:BAG:SYD:(A;CI;KA;;;BU)(A;CIID;KR;;;SY)S:(AU;IDFA;KR;;;SY)";
const std::string Denied = "O:BAG:SYD:(D;;KA;;;WD)S:(AU;SA;KA;;;WD)";
const std::string ReadOnly = "O:SYG:SYD:(A;;KR;;;WD)S:(AU;SA;KA;;;WD)";

std::string BuiltPermissionsProgram()
{
    return EnvironmentText("VELTRANE_TEST_BIN") + "\\VeltranePermissions.exe";
}

// The key below HKEY_LOCAL_MACHINE that a target names.
std::string MachinePath(const RepairTarget& target)
{
    return target.root == RegistryRoot::ClassesRoot ? "SOFTWARE\\Classes\\" + target.key : target.key;
}

std::vector<std::string> DistinctTargetPaths()
{
    std::vector<std::string> paths;
    for (const RepairTarget& target : RepairTargetsFromTable()) {
        const std::string path = MachinePath(target);
        if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
            paths.push_back(path);
        }
    }
    return paths;
}

// The program's output as it wrote it: the runtime's text mode put a CR before each LF.
std::string Unix(const std::string& text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            plain += text[i];
        }
    }
    return plain;
}

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) {
        ++count;
    }
    return count;
}

// Every target of the table exists with explicit and inherited entries; the first target may
// not even be opened and a later one may not be written. A subkey of a target keeps its own.
class Program : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RequireThrowawayPrefix();
        for (const std::string& path : DistinctTargetPaths()) {
            PlantKey(HKEY_LOCAL_MACHINE, path, Planted);
        }
        PlantKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\.ACCDA", Denied);
        PlantKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\.ACCDC", ReadOnly);
        PlantKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\.ACCDB\\ShellNew", Planted);
    }
};

TEST_F(Program, RepairsEveryTargetOfTheTableAndGoesOnPastFailures)
{
    ProgramRun run = RunPermissionsProgram(BuiltPermissionsProgram(), "noprogress");
    run.output = Unix(run.output);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_FALSE(run.progressShown);
    EXPECT_EQ(run.windowClass, "VELTRANEPERMISSIONS");
    EXPECT_EQ(run.windowTitle, "VeltranePermissions");
    EXPECT_FALSE(run.windowShown);

    for (const std::string& path : DistinctTargetPaths()) {
        const std::string expected = path == "SOFTWARE\\Classes\\.ACCDA"   ? Denied
                                     : path == "SOFTWARE\\Classes\\.ACCDC" ? ReadOnly
                                                                           : Repaired;
        EXPECT_EQ(KeySddl(HKEY_LOCAL_MACHINE, path), expected) << path;
    }
    EXPECT_EQ(KeySddl(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\.ACCDB\\ShellNew"), Planted);

    // One final line per command: the denied key twice, as it is listed twice.
    EXPECT_EQ(Count(run.output, "AclEngine finished"), 166u) << run.output;
    EXPECT_EQ(Count(run.output, "AclEngine finished with error(s): \nOperating system error message: " +
                                    SystemErrorText(ERROR_ACCESS_DENIED)),
              2u);
    EXPECT_EQ(Count(run.output, "ERROR: Writing SD to <machine\\SOFTWARE\\CLASSES\\.ACCDC> failed with: " +
                                    SystemErrorText(ERROR_ACCESS_DENIED)),
              2u);
    // The run went on past the first key, which failed, to the very last one.
    EXPECT_LT(run.output.find("Operating system error message"), run.output.find("INFO: Processing ACL of: <"));
    EXPECT_NE(run.output.find("INFO: Processing ACL of: <machine\\SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\"
                              "INSTALLER\\USERDATA\\S-1-5-18\\COMPONENTS\\87FA5D886C9174D44BCEB5FA380DE229>\n"),
              std::string::npos);
}

TEST_F(Program, ShowsItsProgressUnlessTheWholeLineIsNoprogress)
{
    struct Case {
        std::string commandLine;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"", true}, {"noprogress ", true}, {"progress", true}, {"noprogress now", true},
        {"NOPROGRESS", false}, {"NoProgress", false},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunPermissionsProgram(BuiltPermissionsProgram(), c.commandLine);
        ASSERT_TRUE(run.finished) << c.commandLine;
        EXPECT_EQ(run.exitCode, 0u) << c.commandLine;
        EXPECT_EQ(run.progressShown, c.shown) << "[" << c.commandLine << "]";
        EXPECT_EQ(Count(run.output, "AclEngine finished"), 166u) << c.commandLine;
    }
}

TEST_F(Program, DoesNothingOnWindowsNt4)
{
    PlantKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\.ACCDB", Planted);
    WineProgramSettings settings("VeltranePermissions.exe");
    settings.Set("", "Version", "nt40");
    const ProgramRun run = RunPermissionsProgram(BuiltPermissionsProgram(), "");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_FALSE(run.progressShown);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(KeySddl(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\.ACCDB"), Planted);
}

TEST_F(Program, LoadsNoDllFromItsOwnFolder)
{
    PlantKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\.ACCDB", Planted);
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(sizeof temp, temp);
    const std::string folder = std::string(temp) + "VeltranePlanted";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string program = folder + "\\VeltranePermissions.exe";
    ASSERT_TRUE(CopyFileA(BuiltPermissionsProgram().c_str(), program.c_str(), FALSE));

    // Each planted copy is eligible: Wine takes a DLL from the program's folder when it is told
    // to prefer native ones. The DLLs the program imports (kernel32, user32, advapi32, msvcrt)
    // are Known DLLs, which Windows always takes from the system folder; Wine has no such list
    // and would take planted copies of them for any program, so check-binaries pins the import
    // list instead. comctl32 and netmsg the program loads itself. "null" stands for the DLLs
    // that system DLLs load by name once the program runs: Wine's imm32 loads the display driver
    // these prefixes name, "null", by name when the first window is made, and only the search
    // restriction the program sets at start keeps the program's own folder out of that search.
    const std::vector<std::string> names = {"comctl32", "netmsg", "null"};
    WineProgramSettings settings("VeltranePermissions.exe");
    for (const std::string& name : names) {
        const std::string planted = folder + "\\" + name + ".dll";
        ASSERT_TRUE(CopyFileA((EnvironmentText("VELTRANE_TEST_BIN") + "\\planted-dlls\\" + name + ".dll").c_str(),
                              planted.c_str(), FALSE))
            << name;
        DeleteFileA((planted + ".loaded").c_str());
        settings.Set("DllOverrides", name, "native,builtin");
    }
    const ProgramRun run = RunPermissionsProgram(program, "");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.progressShown);
    for (const std::string& name : names) {
        EXPECT_EQ(GetFileAttributesA((folder + "\\" + name + ".dll.loaded").c_str()), INVALID_FILE_ATTRIBUTES)
            << name << ".dll was loaded from the program's folder";
    }
    EXPECT_EQ(KeySddl(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\.ACCDB"), Repaired);
}

}  // namespace
