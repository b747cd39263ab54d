/*
 * Runs each edition's strategy Prepare on a prefix set up by PreparePrefix and checks the registry
 * difference against a table. Editions holds what each edition should show, and Writes lists every
 * value together with the two-digit codes of the editions that write it, using tokens that
 * Substitute fills in per edition. ExpectedWrites turns the table into one edition's writes, which
 * are compared with the change between two snapshots taken around Prepare. The remaining tests
 * check the order of Prepare's steps, as StepOf reads them from its log, the steps skipped without
 * a language or database, the years CreateStrategy accepts, and how a negative language is logged
 * and stored.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BoxAnswerer.h"
#include "PrefixState.h"
#include "RecordingLog.h"
#include "RegistrySnapshot.h"
#include "StrategyFixture.h"
#include "core/StringUtilities.h"
#include "strategy/CreateStrategy.h"
#include "strategy/VeltranePost2007.h"

// Each edition's Prepare on one prepared prefix state: the registry before and after must differ
// by exactly the values the edition writes, plus the keys those writes create.

namespace {

// The expectations for one edition, one row per year.
struct Edition {
    int year;
    const char* code;  // matched against the editions column of the write table
    const char* progId;
    // Fills the {O} token and names the key under Software\Microsoft\Office that the edition uses.
    const char* officeVersion;
    const char* officeFolder;
    // Empty for 2002, which has no LastAccessInstall row.
    const char* lastAccessInstall;
    const char* mdbDefault;  // the .mdb association the prefix starts with
    bool subfolders;         // -SUBFOLDERS
    // Compared with the string EveryEditionRunsItsStepsInItsOrder builds from StepOf's names.
    const char* steps;       // Prepare's steps as its log shows them, in order
};

// Order matters: LogsItsStepsInOrder takes Editions[2] as 2007.
const Edition Editions[] = {
    {2002, "02", "Access.Application.10", "10.0", "Office10", "", "ACCESS.APPLICATION.10", true,
     "object library, CurVer, Office type library, Ignore DDE"},
    {2003, "03", "Access.Application.11", "11.0", "Office11", "11", "Access.MDBFile", true,
     "last install, object library, CurVer, Office type library, HTML commands, security level, Ignore DDE"},
    {2007, "07", "Access.Application.12", "12.0", "OFFICE12", "12", "Access.Application.12", true,
     "language, last install, ACE core, object library, CurVer, database folder trusted, Access folder trusted, "
     "HTML commands, COM servers"},
    {2010, "10", "Access.Application.14", "14.0", "OFFICE14", "14", "Access.Application.14", false,
     "language, last install, ACE core, object library, CurVer, database folder trusted, first-run flag, "
     "COM servers"},
    {2013, "13", "Access.Application.15", "15.0", "OFFICE15", "15", "Access.MDBFile", true,
     "language, last install, object library, CurVer, database folder trusted, first-run flag, COM servers"},
    {2016, "16", "Access.Application.16", "16.0", "OFFICE16", "16", "", false,
     "language, last install, object library, CurVer, database folder trusted, first-run flag, COM servers"},
};

// In keys and data: {A} the Access folder, {C} the common files folder, {S} the edition's Office
// shared folder, {O} the Office version, {P} the ProgID, {N} the LastAccessInstall number.
struct Write {
    // Space-separated two-digit codes, searched with strstr; since each code is two digits and
    // codes are separated by blanks, a code can match only a whole entry.
    const char* editions;
    const char* entry;  // "ROOT\key|value name"
    // "TYPE:value", the value still holding tokens.
    const char* data;
};

// The COM server that only 2016's prefix has.
#define MissingServer "{65BCBEE4-7728-41A0-97BE-14E1CAE36AAE}"

// Adds one row for 2007 through 2016 that sets the default value (the empty name after '|') of a
// CLSID server key, by joining string literals.
#define CLSID_ROW(clsid, server, data) \
    {"07 10 13 16", "HKLM\\SOFTWARE\\Classes\\CLSID\\" clsid "\\" server "|", data}

// {L} and {Y} are also substituted: for 2002 they give TypeLib "2.2" and folder "Office10", for
// the others "2.3" and "Office11". Trusted-location rows name their key by the location's path in
// angle brackets rather than by a numbered key name.
const Write Writes[] = {
    {"02 03 07 10 13 16", "HKLM\\SOFTWARE\\Classes\\Access.Application\\CurVer|", "REG_SZ:{P}"},
    // The object library, registered from the Access folder by the type library itself.
    {"02 03 07 10 13 16", "HKLM\\SOFTWARE\\Classes\\TypeLib\\{4AFFC9A0-5F99-101B-AF4E-00AA003F0F07}\\9.0|",
     "REG_SZ:Veltrane test object library"},
    {"02 03 07 10 13 16", "HKLM\\SOFTWARE\\Classes\\TypeLib\\{4AFFC9A0-5F99-101B-AF4E-00AA003F0F07}\\9.0\\0\\win32|",
     "REG_SZ:{A}\\MSACC.OLB"},
    {"02 03 07 10 13 16", "HKLM\\SOFTWARE\\Classes\\TypeLib\\{4AFFC9A0-5F99-101B-AF4E-00AA003F0F07}\\9.0\\FLAGS|",
     "REG_SZ:8"},  // LIBFLAG_FHASDISKIMAGE
    {"02 03 07 10 13 16", "HKLM\\SOFTWARE\\Classes\\TypeLib\\{4AFFC9A0-5F99-101B-AF4E-00AA003F0F07}\\9.0\\HELPDIR|",
     "REG_SZ:{A}"},
    {"03 07 10 13 16", "HKLM\\SOFTWARE\\Microsoft\\Office\\Common|LastAccessInstall", "REG_DWORD:{N}"},
    // The Office object library of 2002 and 2003, whose mso.dll the prefix holds.
    {"02 03", "HKLM\\SOFTWARE\\Classes\\TypeLib\\{2DF8D04C-5BFA-101B-BDE5-00AA0044DE52}\\{L}|",
     "REG_SZ:Microsoft Office {O} Object Library"},
    {"02 03", "HKLM\\SOFTWARE\\Classes\\TypeLib\\{2DF8D04C-5BFA-101B-BDE5-00AA0044DE52}\\{L}\\0\\win32|",
     "REG_SZ:{C}\\Microsoft Shared\\Office1{Y}\\mso.dll"},
    {"02 03", "HKLM\\SOFTWARE\\Classes\\TypeLib\\{2DF8D04C-5BFA-101B-BDE5-00AA0044DE52}\\{L}\\Flags|", "REG_SZ:0"},
    {"02", "HKCU\\Software\\Microsoft\\Office\\10.0\\Access\\Settings|Ignore DDE Requests", "REG_DWORD:0"},
    {"03", "HKCU\\Software\\Microsoft\\Office\\11.0\\Access\\Settings|Ignore DDE Requests", "REG_DWORD:1"},
    {"03", "HKCU\\Software\\Microsoft\\Office\\11.0\\Access\\Security|Level", "REG_DWORD:1"},
    // Only the edit command's key exists in the prefix: the print command is not written.
    {"03 07", "HKLM\\SOFTWARE\\Classes\\htmlfile\\shell\\edit\\command|", "REG_SZ:\"{A}\\msohtmed.exe\" %1"},
    {"07 10 13 16", "HKCU\\Software\\Microsoft\\Office\\{O}\\Common\\LanguageResources|UILanguage", "REG_DWORD:1033"},
    {"07 10 13 16", "HKCU\\Software\\Microsoft\\Office\\{O}\\Common\\LanguageResources|HelpLanguage",
     "REG_DWORD:1033"},
    {"07 10 13 16", "HKCU\\Software\\Microsoft\\Office\\{O}\\Common\\LanguageResources|FollowSystemUI", "REG_SZ:Off"},
    {"07 10",
     "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\Components\\"
     "87FA5D886C9174D44BCEB5FA380DE229|00004102110000000000000000F01FEC",
     "REG_SZ:{S}\\ACECORE.DLL"},
    {"07 10 13 16", "HKCU\\Software\\Microsoft\\Office\\{O}\\Access\\Security\\Trusted Locations\\<c:/data files/>|Path",
     "REG_SZ:c:\\data files\\"},
    // Only with -SUBFOLDERS.
    {"07 13",
     "HKCU\\Software\\Microsoft\\Office\\{O}\\Access\\Security\\Trusted Locations\\<c:/data files/>|AllowSubfolders",
     "REG_DWORD:1"},
    // Utility.accda lies in the Access folder: 2007 trusts that folder too.
    {"07", "HKCU\\Software\\Microsoft\\Office\\{O}\\Access\\Security\\Trusted Locations\\<{a}/>|Path",
     "REG_SZ:{A}\\"},
    {"07", "HKCU\\Software\\Microsoft\\Office\\{O}\\Access\\Security\\Trusted Locations\\<{a}/>|AllowSubfolders",
     "REG_DWORD:1"},
    {"10 13 16", "HKCU\\Software\\Microsoft\\Office\\{O}\\Common\\General|ShownFirstRunOptIn", "REG_DWORD:1"},
    // The COM servers whose keys exist; but for 2016 the prefix lacks {65BCBEE4-...}, which stays
    // missing.
    CLSID_ROW("{252BFDA2-4B21-4872-ABA3-043945949BF8}", "InprocServer32", "REG_SZ:{A}\\STSLIST.DLL"),
    CLSID_ROW("{3B83A43E-3F73-4A35-BC00-E5726F517DBF}", "InprocServer32", "REG_SZ:{A}\\STSLIST.DLL"),
    {"16", "HKLM\\SOFTWARE\\Classes\\CLSID\\" MissingServer "\\InprocServer32|", "REG_SZ:{A}\\STSLIST.DLL"},
    CLSID_ROW("{2F7FC18E-292B-11D2-A795-DFAA798E9148}", "InprocServer32", "REG_SZ:{A}\\MSRTEDIT.DLL"),
    CLSID_ROW("{2F7FC18E-292B-11D2-A795-DFAA798E9148}", "ToolboxBitmap32", "REG_SZ:{A}\\MSRTEDIT.DLL, 101"),
    CLSID_ROW("{3BE786A0-0366-4F5C-9434-25CF162E475E}", "InprocServer32", "REG_SZ:{S}\\ACEOLEDB.DLL"),
    CLSID_ROW("{3BE786A0-0366-4F5C-9434-25CF162E475F}", "InprocServer32", "REG_SZ:{S}\\ACEOLEDB.DLL"),
    CLSID_ROW("{42042206-2D85-11D3-8CFF-005004838597}", "InprocServer32", "REG_SZ:{A}\\msohevi.DLL"),
    CLSID_ROW("{367E582C-F71C-4BF9-AA1B-9F62B793E9C5}", "InprocServer32", "REG_SZ:{S}\\ACEDAO.DLL"),
    CLSID_ROW("{6F3DD387-5AF2-492B-BDE2-30FF2F451241}", "InprocServer32", "REG_SZ:{S}\\ACEDAO.DLL"),
    CLSID_ROW("{805B7F91-C9CF-4EDF-ACA6-775664FDFB3E}", "InprocServer32", "REG_SZ:{S}\\ACEDAO.DLL"),
    CLSID_ROW("{8D4F994C-EBBE-4F8D-BA4B-AE20CD36E72D}", "InprocServer32", "REG_SZ:{S}\\ACEDAO.DLL"),
    CLSID_ROW("{97A2762C-403C-4953-A121-7A75ABCE4373}", "InprocServer32", "REG_SZ:{S}\\ACEDAO.DLL"),
    CLSID_ROW("{A1EB89D6-0A9C-4575-A0AE-654A990A454C}", "InprocServer32", "REG_SZ:{S}\\ACEDAO.DLL"),
    CLSID_ROW("{CD7791B9-43FD-42C5-AE42-8DD2811F0419}", "InprocServer32", "REG_SZ:{S}\\ACEDAO.DLL"),
    CLSID_ROW("{D0B22D03-D05D-4C6D-8AB7-9392E84A87B9}", "InprocServer32", "REG_SZ:{S}\\ACEDAO.DLL"),
    CLSID_ROW("{D5EC4D34-77DA-4F7A-B8C4-8A910C1C1CFE}", "InprocServer32", "REG_SZ:{S}\\ACEDAO.DLL"),
    // Run as a command line by Windows: quoted, since the Access folder holds a blank.
    CLSID_ROW("{73A4C9C1-D68D-11D0-98BF-00A0C90DC8D9}", "LocalServer32", "REG_SZ:\"{A}\\MSACCESS.EXE\""),
};

// The server keys of every CLSID_ROW above, 17 in all, without MissingServer; PreparePrefix gives
// each an "old" default value so every write shows as a change.
const char* const ClsidServerKeys[] = {
    "{252BFDA2-4B21-4872-ABA3-043945949BF8}\\InprocServer32", "{3B83A43E-3F73-4A35-BC00-E5726F517DBF}\\InprocServer32",
    "{2F7FC18E-292B-11D2-A795-DFAA798E9148}\\InprocServer32", "{2F7FC18E-292B-11D2-A795-DFAA798E9148}\\ToolboxBitmap32",
    "{3BE786A0-0366-4F5C-9434-25CF162E475E}\\InprocServer32", "{3BE786A0-0366-4F5C-9434-25CF162E475F}\\InprocServer32",
    "{42042206-2D85-11D3-8CFF-005004838597}\\InprocServer32", "{367E582C-F71C-4BF9-AA1B-9F62B793E9C5}\\InprocServer32",
    "{6F3DD387-5AF2-492B-BDE2-30FF2F451241}\\InprocServer32", "{805B7F91-C9CF-4EDF-ACA6-775664FDFB3E}\\InprocServer32",
    "{8D4F994C-EBBE-4F8D-BA4B-AE20CD36E72D}\\InprocServer32", "{97A2762C-403C-4953-A121-7A75ABCE4373}\\InprocServer32",
    "{A1EB89D6-0A9C-4575-A0AE-654A990A454C}\\InprocServer32", "{CD7791B9-43FD-42C5-AE42-8DD2811F0419}\\InprocServer32",
    "{D0B22D03-D05D-4C6D-8AB7-9392E84A87B9}\\InprocServer32", "{D5EC4D34-77DA-4F7A-B8C4-8A910C1C1CFE}\\InprocServer32",
    "{73A4C9C1-D68D-11D0-98BF-00A0C90DC8D9}\\LocalServer32",
};

std::string Substitute(std::string text, const Edition& edition)
{
    // The edition's Office shared folder, e.g. for 2007 CommonFiles() + "\Microsoft
    // Shared\OFFICE12", so "{S}\ACEDAO.DLL" becomes a file in that folder.
    const std::string shared = CommonFiles() + "\\Microsoft Shared\\" + edition.officeFolder;
    std::string installForName = InstallDir;
    // Forward slashes for {a}, used only in the trusted-location key name "<{a}/>".
    std::replace(installForName.begin(), installForName.end(), '\\', '/');
    const std::pair<std::string, std::string> tokens[] = {
        {"{A}", InstallDir},
        {"{a}", installForName},
        {"{C}", CommonFiles()},
        {"{S}", shared},
        {"{O}", edition.officeVersion},
        {"{P}", edition.progId},
        {"{N}", edition.lastAccessInstall},
        {"{L}", edition.year == 2002 ? "2.2" : "2.3"},
        {"{Y}", edition.year == 2002 ? "0" : "1"},
    };
    for (const auto& [token, value] : tokens) {
        // Each token is replaced throughout the text, one token after another in the array's
        // order.
        text = ReplaceAll(text, token, value);
    }
    return text;
}

std::vector<std::pair<std::string, std::string>> ExpectedWrites(const Edition& edition)
{
    std::vector<std::pair<std::string, std::string>> writes;
    for (const Write& write : Writes) {
        // For 2002 this keeps 9 rows: CurVer, the four object library rows, the three Office type
        // library rows and Ignore DDE.
        if (std::strstr(write.editions, edition.code) != nullptr) {
            // Both entry and data are substituted; rows keep the table's order.
            writes.emplace_back(Substitute(write.entry, edition), Substitute(write.data, edition));
        }
    }
    return writes;
}

// The state every edition starts from: Access "installed" with its object library (not yet
// registered) and, for 2007, Utility.accda; Office 10's and 11's mso.dll; older values in every
// place an edition writes, so each write shows as a change.
void PreparePrefix(const Edition& edition)
{
    // Clears what the previous edition of a loop left, so each edition starts from the same state.
    ClearPreparedKeys();
    // Version 9.0, matching the TypeLib "9.0" rows the registration must produce.
    MakeObjectLibrary(std::string(InstallDir) + "\\MSACC.OLB", 9, 0);
    // Made for every edition, though only 2007's rows trust the Access folder.
    MakeFile(std::string(InstallDir) + "\\Utility.accda");
    MakeFile(CommonFiles() + "\\Microsoft Shared\\Office10\\mso.dll");
    MakeFile(CommonFiles() + "\\Microsoft Shared\\Office11\\mso.dll");

    // 2016 has no .mdb association to set.
    if (*edition.mdbDefault != '\0') {
        SetText(HKEY_CLASSES_ROOT, ".mdb", "", edition.mdbDefault);
    }
    // Older values in every place an edition writes; Level 3 is the value 2003's AfterRestore must
    // bring back.
    SetText(HKEY_CLASSES_ROOT, "Access.Application\\CurVer", "", "Access.Application.9");
    SetText(HKEY_CLASSES_ROOT, "htmlfile\\shell\\edit\\command", "", "notepad.exe %1");
    SetNumber(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Office\\Common", "LastAccessInstall", 9);
    SetNumber(HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\11.0\\Access\\Security", "Level", 3);
    // 7 in both versions, so 2002's 0 and 2003's 1 each show as a change.
    SetNumber(HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\10.0\\Access\\Settings", "Ignore DDE Requests", 7);
    SetNumber(HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\11.0\\Access\\Settings", "Ignore DDE Requests", 7);
    // A location with another path already exists under the edition's version before Prepare runs.
    SetText(HKEY_CURRENT_USER,
            "Software\\Microsoft\\Office\\" + std::string(edition.officeVersion) +
                "\\Access\\Security\\Trusted Locations\\Location0",
            "Path", "C:\\Other\\");
    for (const char* key : ClsidServerKeys) {
        SetText(HKEY_LOCAL_MACHINE, std::string("SOFTWARE\\Classes\\CLSID\\") + key, "", "old");
    }
    // Only 2016's prefix has the MissingServer key; for the others it is removed, and since its
    // row is marked "16" alone, creating it would show as an unexpected change.
    if (edition.year == 2016) {
        SetText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\CLSID\\" MissingServer "\\InprocServer32", "", "old");
    } else {
        DeleteTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\CLSID\\" MissingServer);
    }
}

CommandLineOptions LaunchOptions(const Edition& edition)
{
    CommandLineOptions options;
    // 1033 matches the REG_DWORD:1033 language rows.
    options.languageId = 1033;
    // Of the post-2007 editions only 2007 and 2013 set it, matching the "07 13" AllowSubfolders
    // row.
    options.subfolders = edition.subfolders;
    // Names a database in "C:\Data Files", the folder the rows expect as the trusted location
    // "c:\data files\".
    options.parsedCommandLine = "\"C:\\Data Files\\Sales.accdb\" /runtime";
    return options;
}

}  // namespace

TEST(EditionPrepare, WritesExactlyTheEditionsValues)
{
    for (const Edition& edition : Editions) {
        SCOPED_TRACE(edition.year);
        PreparePrefix(edition);
        const CommandLineOptions options = LaunchOptions(edition);
        RecordingLog log(RecordingLog::Off);
        const auto strategy = CreateStrategy(edition.year, &log, nullptr, &options);
        ASSERT_NE(strategy, nullptr);

        const RegistrySnapshot before = RegistrySnapshot::TakeSoftware();
        std::string progId;
        {
            // Answers any message box with No; none may appear. The scope ends the answerer before
            // the next snapshot.
            const BoxAnswerer answerer(BoxAnswer::No);
            progId = strategy->Prepare(FilePath(InstallDir));
            EXPECT_TRUE(answerer.Boxes().empty());
        }
        const RegistrySnapshot afterPrepare = RegistrySnapshot::TakeSoftware();
        EXPECT_EQ(progId, edition.progId);
        // Compares the changes since before with the changes the expected writes would make to
        // that same snapshot.
        EXPECT_EQ(NameLocationsByPath(afterPrepare.ChangesSince(before), afterPrepare),
                  ExpectedChanges(ExpectedWrites(edition), before));

        // Only 2003 has something to put back: the user's security level.
        strategy->AfterRestore();
        const std::vector<std::string> restored = RegistrySnapshot::TakeSoftware().ChangesSince(afterPrepare);
        if (edition.year == 2003) {
            // Level returns from 1 to the prefix's 3.
            EXPECT_EQ(restored, std::vector<std::string>{
                                    "+ HKCU\\SOFTWARE\\MICROSOFT\\OFFICE\\11.0\\ACCESS\\SECURITY|LEVEL = REG_DWORD:3"});
        } else {
            EXPECT_EQ(restored, std::vector<std::string>{});
        }
    }
}

TEST(EditionPrepare, LogsItsStepsInOrder)
{
    const Edition& edition = Editions[2];  // 2007: every kind of line
    PreparePrefix(edition);
    const CommandLineOptions options = LaunchOptions(edition);
    RecordingLog log(RecordingLog::Off);
    const auto strategy = CreateStrategy(2007, &log, nullptr, &options);
    strategy->Prepare(FilePath(InstallDir));
    const std::string olb = std::string(InstallDir) + "\\MSACC.OLB";
    // The current path is empty because PreparePrefix creates the library file but does not
    // register it; the Off log holds exactly these nine lines.
    const std::vector<std::string> expected = {
        "2007 - LangCode set to: 1033",
        "2007 - Current MsAcc.olb Path is: ",
        "2007 - Need to set MsAcc.olb Path to: " + olb,
        "Registering dll:" + olb,
        "2007 - MsAcc.olb was successfully registered.",
        "2007 - Making sure that: c:\\data files is a trusted folder",
        "SetTrustedFolderLocation: Software\\Microsoft\\Office\\12.0\\Access\\Security\\Trusted Locations",
        "2007 - Making sure that executable dir: " + std::string(InstallDir) + " is a trusted folder",
        "SetTrustedFolderLocation: Software\\Microsoft\\Office\\12.0\\Access\\Security\\Trusted Locations",
    };
    EXPECT_EQ(log.Lines(), expected);
}

// The step a line of Prepare's full log belongs to; "" for a line that goes on with the step
// before it (the trusted-location lines).
std::string StepOf(const std::string& line)
{
    // Checked in order and the first mark found wins: "Trusted Locations" comes first so
    // trusted-location lines continue the step before them, and "Making sure that: " does not
    // match the executable-dir line, whose "that" is followed by a blank.
    const std::pair<const char*, const char*> marks[] = {
        {"Trusted Locations", ""},
        {"Making sure that: ", "database folder trusted"},
        {"Making sure that executable dir: ", "Access folder trusted"},
        {"LanguageResources", "language"},
        {"LangCode", "language"},
        {"LastAccessInstall", "last install"},
        {"87FA5D886C9174D44BCEB5FA380DE229", "ACE core"},
        {"MsAcc.olb", "object library"},
        {"Registering dll:", "object library"},
        {"{4AFFC9A0-5F99-101B-AF4E-00AA003F0F07}", "object library"},
        {"Access.Application\\CurVer", "CurVer"},
        {"{2DF8D04C-5BFA-101B-BDE5-00AA0044DE52}", "Office type library"},
        {"htmlfile", "HTML commands"},
        {"11.0\\Access\\Security", "security level"},
        {"'.mdb'", "Ignore DDE"},
        {"Ignore DDE Requests", "Ignore DDE"},
        {"ShownFirstRunOptIn", "first-run flag"},
        {"\\CLSID\\", "COM servers"},
    };
    for (const auto& [mark, step] : marks) {
        if (line.find(mark) != std::string::npos) {
            return step;
        }
    }
    // An unknown line is returned in parentheses, so it shows up in the steps string and fails the
    // comparison visibly.
    return "(" + line + ")";
}

// Every edition's steps run in its own order, so that a step that throws leaves exactly the
// later ones undone.
TEST(EditionPrepare, EveryEditionRunsItsStepsInItsOrder)
{
    for (const Edition& edition : Editions) {
        SCOPED_TRACE(edition.year);
        PreparePrefix(edition);
        const CommandLineOptions options = LaunchOptions(edition);
        RecordingLog log(RecordingLog::On);
        const BoxAnswerer answerer(BoxAnswer::No);
        // The strategy is a temporary and lives until Prepare returns.
        CreateStrategy(edition.year, &log, nullptr, &options)->Prepare(FilePath(InstallDir));
        std::string steps;
        std::string last;
        for (const std::string& line : log.Lines()) {
            const std::string step = StepOf(line);
            // Empty steps are skipped and consecutive equal steps are merged, while last is kept
            // across skipped lines: 2007's "LangCode" and "LanguageResources" lines give one
            // "language", and trusted-location lines do not break a run.
            if (!step.empty() && step != last) {
                steps += (steps.empty() ? "" : ", ") + step;
                last = step;
            }
        }
        EXPECT_EQ(steps, edition.steps);
        EXPECT_TRUE(answerer.Boxes().empty());
    }
}

TEST(EditionPrepare, WithoutLanguageOrDatabaseThoseStepsAreSkipped)
{
    for (const Edition& edition : Editions) {
        // Editions before 2007 have no language or trusted-folder steps to skip.
        if (edition.year < 2007) {
            continue;
        }
        SCOPED_TRACE(edition.year);
        PreparePrefix(edition);
        CommandLineOptions options;  // no -LANG, and a command line that names no database
        options.parsedCommandLine = "/runtime /x Macro1";
        RecordingLog log(RecordingLog::Off);
        const auto strategy = CreateStrategy(edition.year, &log, nullptr, &options);
        // Snapshots only the user's Office keys, where these steps would write.
        const auto takeUserOffice = [] {
            return RegistrySnapshot::Take({{HKEY_CURRENT_USER, "HKCU", "Software\\Microsoft\\Office"}}, {});
        };
        const RegistrySnapshot before = takeUserOffice();
        strategy->Prepare(FilePath(InstallDir));
        const RegistrySnapshot after = takeUserOffice();
        for (const std::string& change : after.ChangesSince(before)) {
            // Changes are reported in upper case, so the upper-case forms are searched.
            EXPECT_EQ(change.find("LANGUAGERESOURCES"), std::string::npos) << change;
            EXPECT_EQ(change.find("DATA FILES"), std::string::npos) << change;
            // Nor does a location trust subfolders that nobody asked for (2007's Access folder).
            EXPECT_EQ(change.find("ALLOWSUBFOLDERS"), std::string::npos) << change;
        }
        for (const std::string& line : log.Lines()) {
            EXPECT_EQ(line.find("LangCode"), std::string::npos) << line;
            EXPECT_EQ(line.find("Making sure that: "), std::string::npos) << line;
        }
    }
}

TEST(CreateStrategy, MakesTheEditionOfEachYearAndNothingElse)
{
    RecordingLog log(RecordingLog::Off);
    const CommandLineOptions options;
    // A made-up handle value, only passed to the factory.
    const HWND window = reinterpret_cast<HWND>(0x1234);
    for (const Edition& edition : Editions) {
        const auto strategy = CreateStrategy(edition.year, &log, window, &options);
        ASSERT_NE(strategy, nullptr) << edition.year;
        EXPECT_EQ(strategy->GetVersion(), edition.year);
        EXPECT_EQ(strategy->GetMainWindowClass(), "OMain");
        // The factory returns the only owner of the strategy.
        EXPECT_EQ(strategy.use_count(), 1);
        const auto* post2007 = dynamic_cast<VeltranePost2007*>(strategy.get());
        // 2007 and later must be VeltranePost2007; earlier editions must not be.
        EXPECT_EQ(post2007 != nullptr, edition.year >= 2007) << edition.year;
        if (post2007 != nullptr) {
            auto* editable = const_cast<VeltranePost2007*>(post2007);
            EXPECT_EQ(editable->GetOfficeVersion(), edition.officeVersion);
            EXPECT_EQ(editable->GetOfficeFolder(), edition.officeFolder);
        }
    }
    // Years around and between the editions, zero and a negated year all give no strategy.
    for (const int year : {2001, 2004, 2005, 2006, 2008, 2009, 2011, 2012, 2014, 2015, 2017, 0, -2007}) {
        EXPECT_EQ(CreateStrategy(year, &log, window, &options), nullptr) << year;
    }
    // Neither making a strategy nor refusing a year writes to the log.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(EditionPrepare, ANegativeLanguageIsLoggedWithItsSignAndWrittenWithItsBits)
{
    ClearPreparedKeys();
    RegisterObjectLibraryPath();
    CommandLineOptions options;
    // Stored as a DWORD, -1033 becomes 0xFFFFFBF7 (4294967296 - 1033 = 4294966263), while the log
    // keeps the sign.
    options.languageId = -1033;
    RecordingLog log(RecordingLog::Off);
    const BoxAnswerer answerer(BoxAnswer::No);
    CreateStrategy(2013, &log, nullptr, &options)->Prepare(FilePath(InstallDir));
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines()[0], "2013 - LangCode set to: -1033");
    const std::string key = "Software\\Microsoft\\Office\\15.0\\Common\\LanguageResources";
    EXPECT_EQ(ReadNumber(HKEY_CURRENT_USER, key, "UILanguage"), std::to_string(0xFFFFFBF7u));
    EXPECT_EQ(ReadNumber(HKEY_CURRENT_USER, key, "HelpLanguage"), std::to_string(0xFFFFFBF7u));
    EXPECT_EQ(ReadText(HKEY_CURRENT_USER, key, "FollowSystemUI"), "Off");
    // Removes the keys this test wrote so later tests do not see them.
    ClearPreparedKeys();
}
