/*
 * Checks that the object library file found in the install folder ends up registered under the
 * version 9.0 win32 key of its type library, and that a failed registration or a failed CurVer
 * write brings up the registry permissions repair box. Each case first sets up the file and any
 * earlier registration. It then runs the step while a BoxAnswerer gives a fixed answer and a
 * PermissionsStarts records each start of the permissions program. Finally it compares the log
 * lines, the boxes, the starts and the registry value left behind. The Windows 9x case runs as a
 * child copy of this program and reports back only when it really ran.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "BoxAnswerer.h"
#include "PermissionsStarts.h"
#include "PrefixState.h"
#include "RecordingLog.h"
#include "StrategyFixture.h"
#include "TestEdition.h"
#include "ChildTest.h"
#include "TempFiles.h"
#include "core/StringUtilities.h"
#include "strategy/CreateStrategy.h"

// The Access object library check, its registration and the offer to repair permissions, with a
// type library made here and the stand-in permissions program carried by this test program.

namespace {

// The default value of this key is what the check reads and writes for a version 9.0 library with
// locale 0, and each case compares it afterwards.
const std::string Win32Key = std::string(ObjectLibraryKey) + "\\9.0\\0\\win32";
// The other tests put the edition's title where the application name stands in this text.
const std::string RepairText =
    "Sales Tracker has encountered an error writing to the registry.\n\nSales Tracker will not run properly until "
    "the registry permissions are reset.\n\nDo you want to repair the registry permissions now?";

// The path the check is expected to want registered.
std::string Olb()
{
    return std::string(InstallDir) + "\\MSACC.OLB";
}

// Lowers only ASCII letters, for example "C:\X\MSACC.OLB" becomes "c:\x\msacc.olb", so a
// registration that differs from the wanted path only in letter case can be made.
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
    // Both the registration and the file go first, so each case starts clean; with 0 nothing is
    // made, which is also how the tests tidy up.
    DeleteTree(HKEY_CLASSES_ROOT, ObjectLibraryKey);
    RemoveFile(Olb());
    if (major != 0) {
        // The minor version is always 0, so major 9 gives a library that belongs under "9.0".
        MakeObjectLibrary(Olb(), major, 0);
    }
}

// Checks every part of the repair offer: caption, text, exactly Yes and No, the warning icon and
// Yes as the default.
void ExpectRepairBox(const MessageBoxRecord& box, const std::string& text)
{
    EXPECT_EQ(box.caption, "Registry Error");
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.buttons, (std::vector<std::string>{"&Yes", "&No"}));
    EXPECT_EQ(box.icon, "warning");
    EXPECT_EQ(box.defaultButton, "&Yes");
}

// One row of the table: what is placed beforehand, how the box is answered, and what must come
// out.
struct ObjectLibraryCase {
    const char* name;
    WORD libraryVersion;       // the MSACC.OLB in the Access folder; 0 = no file
    const char* registeredAs;  // the 9.0 win32 value before: "" none, "lower" the path in lower case,
                               // "slash" the path with a trailing backslash
    BoxAnswer answer;
    // The return of EnsureObjectLibrary; a false result also means exactly one box is expected,
    // and a true one means none.
    bool result;
    std::vector<std::string> lines;  // "{olb}" is the wanted path, "{reg}" the registered one
    // Each expected start has an empty command line.
    int starts;                      // of the permissions program
    const char* win32After;          // "{olb}", "{reg}" or "<none>"
};

// "lower" counts as already registered because letter case is ignored, while "slash" does not
// match and is rewritten. A version 10 file registers elsewhere, so 9.0 stays empty and the result
// is false. With no file and Yes, the check runs a second time after the repair, so its lines
// repeat and the program starts once.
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

// Returns "" for the empty form, so nothing is written beforehand and "{reg}" fills to an empty
// path.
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
        // The file is placed before the registration because PlaceObjectLibrary deletes the whole
        // type library key.
        PlaceObjectLibrary(c.libraryVersion);
        const std::string registered = RegisteredAs(c.registeredAs);
        if (!registered.empty()) {
            SetText(HKEY_CLASSES_ROOT, Win32Key, "", registered);
        }
        RecordingLog log(RecordingLog::Off);
        CommandLineOptions options;
        options.noProgress = true;  // for -OPENKEYS only: the repair offer always shows progress
        TestEdition edition(&log, &options, 2007);
        // Created before the step runs, so the permissions program finds its record file named
        // while it runs.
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
        // Even the accepted repair that is followed by a second failed check shows only one box.
        EXPECT_EQ(boxes.size(), c.result ? 0u : 1u);
        if (!boxes.empty()) {
            ExpectRepairBox(boxes[0], RepairText);
        }
        // For example, starts == 1 expects {""}: one start with an empty command line.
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
    // PlaceObjectLibrary(10) has a major version of 10, which is written in hexadecimal as "a.0".
    // The check still returns false because the wanted 9.0 registration is never made.
    EXPECT_FALSE(edition.CheckObjectLibrary(FilePath(Olb())));
    EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, std::string(ObjectLibraryKey) + "\\a.0\\0\\win32", ""), Olb());
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, std::string(ObjectLibraryKey) + "\\9.0"));
    PlaceObjectLibrary(0);
}

TEST(RepairOffer, TitleNamesTheApplication)
{
    // The title replaces the application name everywhere in the text, even when it is empty;
    // declining logs one line, prefixed with the edition year, and starts nothing.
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
    // Removes the whole tree first so nothing is left over, writes the value, then sets a
    // protected DACL that lets everyone only read the key (SDDL KR for WD).
    explicit ReadOnlyCurVer(const std::string& value)
    {
        DeleteTree(HKEY_CLASSES_ROOT, "Access.Application");
        SetText(HKEY_CLASSES_ROOT, Key, "", value);
        EXPECT_EQ(SetKeySecurity(HKEY_CLASSES_ROOT, Key, "D:P(A;;KR;;;WD)"), ERROR_SUCCESS);
    }
    // The tree goes again on destruction so later tests see no CurVer.
    ~ReadOnlyCurVer() { DeleteTree(HKEY_CLASSES_ROOT, "Access.Application"); }

    static constexpr const char* Key = "Access.Application\\CurVer";
};

}  // namespace

// The key cannot be written, so the value stays as it was; a value that matches the wanted one
// except for letter case is left alone without any write, so no box appears.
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
        // No title is passed here, and the box names "Unknown" as the application.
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
        // In every case the key still holds its first value, including after an accepted repair.
        EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, ReadOnlyCurVer::Key, ""), c.before);
    }
}

TEST(CurVer, Before2007ItIsWrittenWithoutReadingBack)
{
    // For these years the failed write shows no box and logs nothing, although the key stays
    // read-only.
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

// Windows 9x: a child copy of this program sees Windows 98.

TEST(ObjectLibrary, Windows9xGetsNoOffer)
{
    ChildTestRun run;
    // The filter runs only the test below in the child, and the parent requires its "ran" report
    // so that a skipped child cannot pass.
    run.test = "ObjectLibraryOnWindows98.*";
    run.windowsVersion = "win98";
    const ChildTestResult child = RunChildTest(run);
    EXPECT_EQ(child.exitCode, 0u);
    EXPECT_EQ(child.report, "ran\n") << "the child ran its test";
}

// Runs only in the child of ObjectLibrary.Windows9xGetsNoOffer.
TEST(ObjectLibraryOnWindows98, FailsWithoutABox)
{
    // Outside the child copy the Windows version is not 98, so the test skips.
    if (ChildWindowsVersion() != "win98") {
        GTEST_SKIP() << "runs in a child of ObjectLibrary.Windows9xGetsNoOffer";
    }
    PlaceObjectLibrary(0);
    RecordingLog log(RecordingLog::Off);
    const CommandLineOptions options;
    TestEdition edition(&log, &options, 2003);
    // Stops here if the edition does not see Windows 9x, since the rest would then test the wrong
    // path.
    ASSERT_TRUE(edition.osVersion.isWin9x);
    const PermissionsStarts starts;
    std::vector<MessageBoxRecord> boxes;
    {
        // Yes would accept an offer, but none must appear: the check just fails after the usual
        // four lines.
        const BoxAnswerer answerer(BoxAnswer::Yes);
        EXPECT_FALSE(edition.EnsureObjectLibrary(FilePath(InstallDir)));
        boxes = answerer.Boxes();
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(starts.Starts().empty());
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"2003 - Current MsAcc.olb Path is: ",
                                                     "2003 - Need to set MsAcc.olb Path to: " + Olb(),
                                                     "Registering dll:" + Olb(), "2003 - Failed to register MsAcc.olb"}));
    ReportFromChild("ran");
}
