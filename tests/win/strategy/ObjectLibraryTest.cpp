#include <gtest/gtest.h>
#include <windows.h>

#include <sddl.h>

#include <string>
#include <vector>

#include "BoxAnswerer.h"
#include "PermissionsStarts.h"
#include "PrefixState.h"
#include "RecordingLog.h"
#include "StrategyFixture.h"
#include "TestEdition.h"
#include "TestEnvironment.h"
#include "core/StringUtilities.h"
#include "strategy/CreateStrategy.h"

// The Access object library check, its registration and the offer to repair permissions, with a
// type library made here and the stand-in permissions program carried by this test program.

namespace {

const std::string Win32Key = std::string(ObjectLibraryKey) + "\\9.0\\0\\win32";
const std::string RepairText =
    "Sales Tracker has encountered an error writing to the registry.\n\nSales Tracker will not run properly until "
    "the registry permissions are reset.\n\nDo you want to repair the registry permissions now?";

std::string Olb()
{
    return std::string(InstallDir) + "\\MSACC.OLB";
}

std::string Lower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// The object library file: 0 = none.
void PlaceObjectLibrary(WORD major)
{
    DeleteTree(HKEY_CLASSES_ROOT, ObjectLibraryKey);
    DeleteFileA(Olb().c_str());
    if (major != 0) {
        MakeObjectLibrary(Olb(), major, 0);
    }
}

void ExpectRepairBox(const MessageBoxRecord& box, const std::string& text)
{
    EXPECT_EQ(box.caption, "Registry Error");
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.buttons, (std::vector<std::string>{"&Yes", "&No"}));
    EXPECT_TRUE(box.hasIcon);
}

struct ObjectLibraryCase {
    const char* name;
    WORD libraryVersion;       // the MSACC.OLB in the Access folder; 0 = no file
    const char* registeredAs;  // the 9.0 win32 value before: "" none, "lower" the path in lower case,
                               // "slash" the path with a trailing backslash
    BoxAnswer answer;
    bool result;
    std::vector<std::string> lines;  // "{olb}" is the wanted path, "{reg}" the registered one
    int starts;                      // of the permissions program
    const char* win32After;          // "{olb}", "{reg}" or "<none>"
};

const ObjectLibraryCase ObjectLibraryCases[] = {
    {"registers under 9.0", 9, "", BoxAnswer::No, true,
     {"2007 - Current MsAcc.olb Path is: ", "2007 - Need to set MsAcc.olb Path to: {olb}", "Registering dll:{olb}",
      "2007 - MsAcc.olb was successfully registered."},
     0, "{olb}"},
    {"already registered, other letter case", 9, "lower", BoxAnswer::No, true,
     {"2007 - Current MsAcc.olb Path is: {reg}", "2007 - MsAcc.olb path is correct."}, 0, "{reg}"},
    {"registered with a trailing backslash", 9, "slash", BoxAnswer::No, true,
     {"2007 - Current MsAcc.olb Path is: {reg}", "2007 - Need to set MsAcc.olb Path to: {olb}",
      "Registering dll:{olb}", "2007 - MsAcc.olb was successfully registered."},
     0, "{olb}"},
    {"registers under another version, repair declined", 10, "", BoxAnswer::No, false,
     {"2007 - Current MsAcc.olb Path is: ", "2007 - Need to set MsAcc.olb Path to: {olb}", "Registering dll:{olb}",
      "2007 - Failed to register MsAcc.olb", "2007 - User declined repairing permissions."},
     0, "<none>"},
    {"file missing, repair accepted", 0, "", BoxAnswer::Yes, false,
     {"2007 - Current MsAcc.olb Path is: ", "2007 - Need to set MsAcc.olb Path to: {olb}", "Registering dll:{olb}",
      "2007 - Failed to register MsAcc.olb", "2007 - Permissions have been repaired.",
      "2007 - Current MsAcc.olb Path is: ", "2007 - Need to set MsAcc.olb Path to: {olb}", "Registering dll:{olb}",
      "2007 - Failed to register MsAcc.olb",
      "2007 - Even after repairing permissions, MsAcc.olb could not be registered."},
     1, "<none>"},
};

std::string RegisteredAs(const char* form)
{
    const std::string kind = form;
    return kind == "lower" ? Lower(Olb()) : kind == "slash" ? Olb() + "\\" : "";
}

std::string Fill(std::string text, const std::string& registered)
{
    return ReplaceAll(ReplaceAll(text, "{olb}", Olb()), "{reg}", registered);
}

}  // namespace

TEST(ObjectLibrary, ChecksRegistersAndOffersTheRepair)
{
    for (const ObjectLibraryCase& c : ObjectLibraryCases) {
        SCOPED_TRACE(c.name);
        PlaceObjectLibrary(c.libraryVersion);
        const std::string registered = RegisteredAs(c.registeredAs);
        if (!registered.empty()) {
            SetText(HKEY_CLASSES_ROOT, Win32Key, "", registered);
        }
        RecordingLog log(RecordingLog::Off);
        const CommandLineOptions options;
        TestEdition edition(&log, &options, 2007);
        const PermissionsStarts starts;
        bool result = false;
        std::vector<MessageBoxRecord> boxes;
        {
            const BoxAnswerer answerer(c.answer);
            result = edition.EnsureObjectLibrary(FilePath(InstallDir));
            boxes = answerer.Boxes();
        }
        EXPECT_EQ(result, c.result);
        std::vector<std::string> expected;
        for (const std::string& line : c.lines) {
            expected.push_back(Fill(line, registered));
        }
        EXPECT_EQ(log.Lines(), expected);
        EXPECT_EQ(boxes.size(), c.result ? 0u : 1u);
        if (!boxes.empty()) {
            ExpectRepairBox(boxes[0], RepairText);
        }
        EXPECT_EQ(starts.Starts(), std::vector<std::string>(c.starts, ""));  // with its progress dialog
        EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, Win32Key, ""), Fill(c.win32After, registered));
    }
    PlaceObjectLibrary(0);
}

TEST(ObjectLibrary, AnotherVersionIsRegisteredUnderItsOwnKey)
{
    PlaceObjectLibrary(10);
    RecordingLog log(RecordingLog::Off);
    const CommandLineOptions options;
    TestEdition edition(&log, &options, 2010);
    EXPECT_FALSE(edition.CheckObjectLibrary(FilePath(Olb())));
    EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, std::string(ObjectLibraryKey) + "\\a.0\\0\\win32", ""), Olb());
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, std::string(ObjectLibraryKey) + "\\9.0"));
    PlaceObjectLibrary(0);
}

TEST(RepairOffer, TitleNamesTheApplication)
{
    for (const char* title : {"The application", "Unknown", ""}) {
        RecordingLog log(RecordingLog::Off);
        const CommandLineOptions options;
        TestEdition edition(&log, &options, 2013, title);
        const PermissionsStarts starts;
        std::vector<MessageBoxRecord> boxes;
        {
            const BoxAnswerer answerer(BoxAnswer::No);
            EXPECT_FALSE(edition.OfferPermissionRepair());
            boxes = answerer.Boxes();
        }
        ASSERT_EQ(boxes.size(), 1u);
        ExpectRepairBox(boxes[0], ReplaceAll(RepairText, "Sales Tracker", title));
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"2013 - User declined repairing permissions."});
        EXPECT_TRUE(starts.Starts().empty());
    }
}

namespace {

// Makes HKEY_CLASSES_ROOT\Access.Application\CurVer readable but not writable while it lives.
class ReadOnlyCurVer {
public:
    explicit ReadOnlyCurVer(const std::string& value)
    {
        DeleteTree(HKEY_CLASSES_ROOT, "Access.Application");
        SetText(HKEY_CLASSES_ROOT, Key, "", value);
        SetSecurity("D:P(A;;KRWDSD;;;WD)");
    }
    ~ReadOnlyCurVer()
    {
        SetSecurity("D:(A;;KA;;;WD)");
        DeleteTree(HKEY_CLASSES_ROOT, "Access.Application");
    }

    static constexpr const char* Key = "Access.Application\\CurVer";

private:
    static void SetSecurity(const char* text)
    {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(text, SDDL_REVISION_1, &descriptor, nullptr));
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, Key, 0, WRITE_DAC, &key), ERROR_SUCCESS);
        EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor), ERROR_SUCCESS);
        RegCloseKey(key);
        LocalFree(descriptor);
    }
};

}  // namespace

TEST(CurVer, FromAccess2007OnAWriteThatDoesNotStickIsOfferedARepair)
{
    const struct {
        const char* before;
        BoxAnswer answer;
        int boxes;
        std::vector<std::string> lines;
        int starts;
    } cases[] = {
        {"Access.Application.9", BoxAnswer::No, 1, {"2016 - User declined repairing permissions."}, 0},
        // After the repair the value is written once more, and not read back again.
        {"Access.Application.9", BoxAnswer::Yes, 1, {"2016 - Permissions have been repaired."}, 1},
        // Letter case does not count.
        {"access.application.16", BoxAnswer::No, 0, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        const ReadOnlyCurVer curVer(c.before);
        RecordingLog log(RecordingLog::Off);
        const CommandLineOptions options;
        const auto strategy = CreateStrategy(2016, &log, nullptr, &options);
        const PermissionsStarts starts;
        std::vector<MessageBoxRecord> boxes;
        {
            const BoxAnswerer answerer(c.answer);
            strategy->SetCurVer("Access.Application.16");
            boxes = answerer.Boxes();
        }
        ASSERT_EQ(static_cast<int>(boxes.size()), c.boxes);
        if (!boxes.empty()) {
            ExpectRepairBox(boxes[0], ReplaceAll(RepairText, "Sales Tracker", "Unknown"));
        }
        EXPECT_EQ(log.Lines(), c.lines);
        EXPECT_EQ(starts.Starts().size(), static_cast<std::size_t>(c.starts));
        EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, ReadOnlyCurVer::Key, ""), c.before);
    }
}

TEST(CurVer, Before2007ItIsWrittenWithoutReadingBack)
{
    for (const int year : {2002, 2003}) {
        const ReadOnlyCurVer curVer("Access.Application.9");
        RecordingLog log(RecordingLog::Off);
        const CommandLineOptions options;
        const auto strategy = CreateStrategy(year, &log, nullptr, &options);
        const BoxAnswerer answerer(BoxAnswer::No);
        strategy->SetCurVer("Access.Application.10");
        EXPECT_TRUE(answerer.Boxes().empty()) << year;
        EXPECT_TRUE(log.Lines().empty()) << year;
    }
}

// Windows 9x: the per-program Windows version makes a child of this program see Windows 98.

namespace {

const char* const Windows98Variable = "VELTRANE_STRATEGY_WIN98";

std::string AppDefaultsKey()
{
    const std::string path = OwnModulePath();
    return "Software\\Wine\\AppDefaults\\" + path.substr(path.rfind('\\') + 1);
}

DWORD RunSelfAsWindows98(const std::string& filter)
{
    SetText(HKEY_CURRENT_USER, AppDefaultsKey(), "Version", "win98");
    SetEnvironmentVariableA(Windows98Variable, "1");
    std::string commandLine = "\"" + OwnModulePath() + "\" --gtest_filter=" + filter;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION information = {};
    DWORD exitCode = 1000;
    if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &information)) {
        CloseHandle(information.hThread);
        if (WaitForSingleObject(information.hProcess, 120000) != WAIT_OBJECT_0) {
            TerminateProcess(information.hProcess, 1002);
            WaitForSingleObject(information.hProcess, 30000);
        }
        GetExitCodeProcess(information.hProcess, &exitCode);
        CloseHandle(information.hProcess);
    }
    SetEnvironmentVariableA(Windows98Variable, nullptr);
    DeleteTree(HKEY_CURRENT_USER, AppDefaultsKey());
    return exitCode;
}

}  // namespace

TEST(ObjectLibrary, Windows9xGetsNoOffer)
{
    const std::string marker = "C:\\strategy-win98-ran.txt";
    DeleteFileA(marker.c_str());
    EXPECT_EQ(RunSelfAsWindows98("ObjectLibraryOnWindows98.*"), 0u);
    EXPECT_NE(GetFileAttributesA(marker.c_str()), INVALID_FILE_ATTRIBUTES) << "the child ran its test";
    DeleteFileA(marker.c_str());
}

// Runs only in the child of ObjectLibrary.Windows9xGetsNoOffer.
TEST(ObjectLibraryOnWindows98, FailsWithoutABox)
{
    if (EnvironmentText(Windows98Variable).empty()) {
        GTEST_SKIP() << "runs in a child of ObjectLibrary.Windows9xGetsNoOffer";
    }
    PlaceObjectLibrary(0);
    RecordingLog log(RecordingLog::Off);
    const CommandLineOptions options;
    TestEdition edition(&log, &options, 2003);
    ASSERT_TRUE(edition.osVersion.isWin9x);
    const PermissionsStarts starts;
    std::vector<MessageBoxRecord> boxes;
    {
        const BoxAnswerer answerer(BoxAnswer::Yes);
        EXPECT_FALSE(edition.EnsureObjectLibrary(FilePath(InstallDir)));
        boxes = answerer.Boxes();
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(starts.Starts().empty());
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"2003 - Current MsAcc.olb Path is: ",
                                                     "2003 - Need to set MsAcc.olb Path to: " + Olb(),
                                                     "Registering dll:" + Olb(), "2003 - Failed to register MsAcc.olb"}));
    const HANDLE file = CreateFileA("C:\\strategy-win98-ran.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    CloseHandle(file);
}
