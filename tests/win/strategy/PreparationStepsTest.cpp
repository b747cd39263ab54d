/*
 * Tests the shared steps run before Prepare and the steps that belong only to 2002 and 2003. Most
 * tests compare registry snapshots taken before and after a step against an expected list, built
 * from the intended writes plus the deletions found in the first snapshot. Each test calls
 * ClearPreparedKeys before and after, so keys prepared elsewhere neither count nor remain.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "BoxAnswerer.h"
#include "PrefixState.h"
#include "TempFiles.h"
#include "RecordingLog.h"
#include "RegistrySnapshot.h"
#include "ScopedEnvironmentVariable.h"
#include "StrategyFixture.h"
#include "TestEdition.h"
#include "win32/UniqueHandle.h"
#include "shared/DefaultRegistryValues.h"
#include "strategy/CreateStrategy.h"
#include "strategy/Veltrane2002.h"
#include "strategy/Veltrane2003.h"

// The shared steps the launch runs before Prepare, and the steps of 2002 and 2003 of their own.

TEST(PreparationSteps, GraphicsFiltersAndDdeKeys)
{
    ClearPreparedKeys();
    // Edition 8 with a whole tree under its DDE key, 9 without one, 10 and 11 with a bare key;
    // what lies beside a DDE key stays.
    SetText(HKEY_CLASSES_ROOT, "Access.Application.8\\shell\\open\\ddeexec", "", "[Open]");
    // The value, a subkey and a deeper subkey are placed under edition 8's DDE key, so the
    // deletion must take the whole tree.
    SetText(HKEY_CLASSES_ROOT, "Access.Application.8\\shell\\open\\ddeexec\\application", "", "MSAccess");
    SetText(HKEY_CLASSES_ROOT, "Access.Application.8\\shell\\open\\ddeexec\\topic\\deeper", "", "System");
    SetText(HKEY_CLASSES_ROOT, "Access.Application.8\\shell\\open\\command", "", "msaccess.exe");
    SetText(HKEY_CLASSES_ROOT, "Access.Application.9\\shell\\open\\command", "", "msaccess.exe");
    SetText(HKEY_CLASSES_ROOT, "Access.Application.10\\shell\\open\\ddeexec", "", "");
    SetText(HKEY_CLASSES_ROOT, "Access.Application.11\\shell\\open\\ddeexec", "", "x");
    // The JPEG options already exist, so the expected list is built against the first snapshot to
    // tell changed values from new ones.
    SetText(HKEY_CURRENT_USER, "Software\\Microsoft\\Shared Tools\\Graphics Filters\\Import\\JPEG\\Options",
            "ShowProgressDialog", "Yes");

    RecordingLog log(RecordingLog::Off);
    const CommandLineOptions options;
    TestEdition edition(&log, &options, 2010);
    const RegistrySnapshot before = RegistrySnapshot::TakeSoftware();
    edition.DisableGraphicsFilterProgress();
    edition.DeleteDdeExecKeys();
    const RegistrySnapshot after = RegistrySnapshot::TakeSoftware();

    std::vector<std::pair<std::string, std::string>> writes;
    for (const char* filter : {"GIF", "JPEG", "PICT", "TIFF"}) {
        writes.emplace_back(std::string("HKCU\\Software\\Microsoft\\Shared Tools\\Graphics Filters\\Import\\") + filter +
                                "\\Options|ShowProgressDialog",
                            "REG_SZ:No");
    }
    std::vector<std::string> expected = ExpectedChanges(writes, before);
    for (const char* version : {"8", "10", "11"}) {
        // Snapshot entries are upper case, and class keys appear under HKLM\SOFTWARE\Classes, so
        // the prefix is built in that form.
        const std::string tree =
            UpperCase(std::string("HKLM\\SOFTWARE\\Classes\\Access.Application.") + version + "\\shell\\open\\ddeexec");
        for (const auto& [entry, data] : before.entries) {
            // The entry must go on with "\" (a subkey) or "|" (a value) right after the prefix, so
            // only the ddeexec key itself and what lies under it are expected as removed.
            if (entry.compare(0, tree.size(), tree) == 0 && (entry[tree.size()] == '\\' || entry[tree.size()] == '|')) {
                expected.push_back("- " + entry);
            }
        }
    }
    // Sorted so the comparison with ChangesSince's list does not depend on the order of the loops.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after.ChangesSince(before), expected);
    EXPECT_TRUE(log.Lines().empty());
    // Edition 9 never had a DDE key, and the command keys stay after the step, so all four trees
    // are deleted here.
    ClearPreparedKeys();
    for (const char* version : {"8", "9", "10", "11"}) {
        DeleteTree(HKEY_CLASSES_ROOT, std::string("Access.Application.") + version);
    }
}

TEST(PreparationSteps, SavesTheTableAndFor2007OnlyOffice12sLanguage)
{
    ClearPreparedKeys();
    const std::string language = "Software\\Microsoft\\Office\\12.0\\Common\\LanguageResources";
    SetNumber(HKEY_CURRENT_USER, language, "UILanguage", 1036);
    SetText(HKEY_CURRENT_USER, language, "FollowSystemUI", "On");
    SetText(HKEY_CLASSES_ROOT, "Access.Application\\CurVer", "", "Access.Application.11");

    const RegistrySnapshot before = RegistrySnapshot::TakeSoftware();
    for (const int year : {2002, 2003, 2007, 2010, 2013, 2016}) {
        SCOPED_TRACE(year);
        RecordingLog log(RecordingLog::Off);
        const CommandLineOptions options;
        TestEdition edition(&log, &options, year);
        edition.SaveDefaultRegistrySettings();
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"Saving default registry settings"});

        const auto& values = edition.savedValues.values;
        // For 2007 three values are added after the table, so a table of N values gives N + 3.
        ASSERT_EQ(values.size(), DefaultRegistryValueCount + (year == 2007 ? 3 : 0));
        EXPECT_FALSE(edition.savedValues.fileBacked);
        bool curVerSeen = false;
        for (const RegistryValue& value : values) {
            if (value.root == RegistryRoot::ClassesRoot && value.key == "Access.Application\\CurVer" &&
                value.valueName.empty()) {
                curVerSeen = true;
                EXPECT_TRUE(value.hasValue);
                EXPECT_EQ(value.text, "Access.Application.11");
            }
        }
        EXPECT_TRUE(curVerSeen);
        if (year == 2007) {
            // The three 2007 additions are the last three entries, in the order UILanguage,
            // HelpLanguage, FollowSystemUI.
            const RegistryValue* last = &values[values.size() - 3];
            const char* names[] = {"UILanguage", "HelpLanguage", "FollowSystemUI"};
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(last[i].root, RegistryRoot::CurrentUser);
                EXPECT_EQ(last[i].key, language);
                EXPECT_EQ(last[i].valueName, names[i]);
            }
            EXPECT_TRUE(last[0].hasValue);
            EXPECT_EQ(last[0].type, RegistryValue::TypeDword);
            EXPECT_EQ(last[0].number, 1036u);
            // HelpLanguage was never set, and its absence is saved with hasValue false rather than
            // skipped.
            EXPECT_FALSE(last[1].hasValue);
            EXPECT_TRUE(last[2].hasValue);
            EXPECT_EQ(last[2].text, "On");
        }
    }
    // Six editions saved their table, and the software part of the registry is unchanged.
    EXPECT_TRUE(RegistrySnapshot::TakeSoftware().ChangesSince(before).empty()) << "it only reads";
    ClearPreparedKeys();
}

TEST(PreparationSteps, HtmlCommandsOnlyWhereTheirKeysExist)
{
    const struct {
        bool printKey;
        bool editKey;
        const char* folder;
    } cases[] = {
        {true, true, "C:\\Office"},
        {false, true, "C:\\Office"},
        {true, false, "C:\\Office"},
        {false, false, "C:\\Office"},
        {true, true, "C:\\Office\\"},  // the folder's backslash is kept: two of them
    };
    for (const auto& c : cases) {
        // Each command is written only where its key already exists, and a missing one stays
        // missing.
        SCOPED_TRACE(std::to_string(c.printKey) + std::to_string(c.editKey) + c.folder);
        DeleteTree(HKEY_CLASSES_ROOT, "htmlfile");
        if (c.printKey) {
            SetText(HKEY_CLASSES_ROOT, "htmlfile\\shell\\print\\command", "", "old");
        }
        if (c.editKey) {
            SetText(HKEY_CLASSES_ROOT, "htmlfile\\shell\\edit\\command", "", "old");
        }
        RecordingLog log(RecordingLog::Off);
        const CommandLineOptions options;
        TestEdition edition(&log, &options, 2003);
        edition.SetHtmlEditorCommands(FilePath(c.folder));
        // For the folder "C:\Office\" this gives "\"C:\Office\\msohtmed.exe\"".
        const std::string editor = "\"" + std::string(c.folder) + "\\msohtmed.exe\"";
        EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, "htmlfile\\shell\\print\\command", ""),
                  c.printKey ? editor + " /p %1" : "<none>");
        EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, "htmlfile\\shell\\edit\\command", ""),
                  c.editKey ? editor + " %1" : "<none>");
    }
    DeleteTree(HKEY_CLASSES_ROOT, "htmlfile");
}

namespace {

// The 11.0 settings are the ones the 2003 steps use.
const std::string SecurityKey = "Software\\Microsoft\\Office\\11.0\\Access\\Security";

// Enough of the registry for steps that touch only type libraries and the user's settings (the
// whole of it is compared for each edition's Prepare).
RegistrySnapshot TakeTypeLibrariesAndUser()
{
    // Takes only HKCU\Software (without HKCU\Software\Wine) and the HKLM type library tree.
    return RegistrySnapshot::Take(
        {{HKEY_CURRENT_USER, "HKCU", "Software"}, {HKEY_LOCAL_MACHINE, "HKLM", "SOFTWARE\\Classes\\TypeLib"}},
        {"HKCU\\Software\\Wine"});
}

}  // namespace

TEST(Access2003, SecurityLevelIsLoweredForTheRunAndPutBack)
{
    const struct {
        const char* name;
        // Prepare always sets the level to 1; AfterRestore puts back the saved DWORD, or 2 when it
        // was absent or not a number.
        int before;  // -1: absent, -2: a string
        std::string afterRestore;
    } cases[] = {
        {"level 3", 3, "3"},
        {"absent", -1, "2"},
        {"not a number", -2, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPreparedKeys();
        // The object library is registered beforehand so that Prepare gets past that step without
        // a box.
        RegisterObjectLibraryPath();
        if (c.before >= 0) {
            SetNumber(HKEY_CURRENT_USER, SecurityKey, "Level", static_cast<DWORD>(c.before));
        } else if (c.before == -2) {
            // A string "3" does not read as a number, so it is treated like an absent level and 2
            // comes back.
            SetText(HKEY_CURRENT_USER, SecurityKey, "Level", "3");
        }
        RecordingLog log(RecordingLog::Off);
        const CommandLineOptions options;
        const auto strategy = CreateStrategy(2003, &log, nullptr, &options);
        const BoxAnswerer answerer(BoxAnswer::No);
        strategy->Prepare(FilePath(InstallDir));
        EXPECT_EQ(ReadNumber(HKEY_CURRENT_USER, SecurityKey, "Level"), "1");
        strategy->AfterRestore();
        EXPECT_EQ(ReadNumber(HKEY_CURRENT_USER, SecurityKey, "Level"), c.afterRestore);
    }
    ClearPreparedKeys();
}

// A run that ends before Prepare saved the level must not write a level it never read.
TEST(Access2003, NoLevelIsWrittenBackUnlessPrepareSavedOne)
{
    ClearPreparedKeys();
    SetNumber(HKEY_CURRENT_USER, SecurityKey, "Level", 3);
    RecordingLog log(RecordingLog::Off);
    const CommandLineOptions options;
    {
        const auto strategy = CreateStrategy(2003, &log, nullptr, &options);
        strategy->AfterRestore();  // Prepare never ran
        // AfterRestore without Prepare keeps 3 and writes nothing.
        EXPECT_EQ(ReadNumber(HKEY_CURRENT_USER, SecurityKey, "Level"), "3");
    }

    DeleteTree(HKEY_CURRENT_USER, SecurityKey);
    {
        const auto strategy = CreateStrategy(2003, &log, nullptr, &options);
        strategy->AfterRestore();
        // It does not create the key either.
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, SecurityKey));
    }

    // Prepare stops at the object library: the permissions program cannot be written out into
    // a temporary folder that does not exist.
    SetNumber(HKEY_CURRENT_USER, SecurityKey, "Level", 3);
    DeleteTree(HKEY_CLASSES_ROOT, ObjectLibraryKey);
    RemoveFile(std::string(InstallDir) + "\\MSACC.OLB");
    // Both variables point at a missing folder, so the accepted repair cannot write its program
    // out and Prepare throws.
    ScopedEnvironmentVariable tmp("TMP", "C:\\no such folder");
    ScopedEnvironmentVariable temp("TEMP", "C:\\no such folder");
    {
        const auto strategy = CreateStrategy(2003, &log, nullptr, &options);
        const BoxAnswerer answerer(BoxAnswer::Yes);
        EXPECT_THROW(strategy->Prepare(FilePath(InstallDir)), std::runtime_error);
        strategy->AfterRestore();
        // The level stays 3 because Prepare threw before it was lowered, and AfterRestore writes
        // nothing back.
        EXPECT_EQ(ReadNumber(HKEY_CURRENT_USER, SecurityKey, "Level"), "3");
    }
    // Restored before ClearPreparedKeys so the cleanup runs with the usual temporary folder.
    tmp.Restore();
    temp.Restore();
    ClearPreparedKeys();
}

TEST(Access2002And2003, IgnoreDdeRequestsFollowsTheMdbAssociation)
{
    const struct {
        int year;
        const char* mdb;  // nullptr: absent
        const char* ignore;
    } cases[] = {
        {2002, "Access.Application.10", "0"}, {2002, "access.APPLICATION.10", "0"}, {2002, "Access.MDBFile", "1"},
        {2002, nullptr, "1"},                 {2002, "", "1"},                      {2003, "ACCESS.APPLICATION.11", "0"},
        {2003, "Access.Application.10", "1"}, {2003, nullptr, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + " " + (c.mdb ? c.mdb : "<absent>"));
        ClearPreparedKeys();
        RegisterObjectLibraryPath();
        if (c.mdb != nullptr) {
            SetText(HKEY_CLASSES_ROOT, ".mdb", "", c.mdb);
        }
        RecordingLog log(RecordingLog::Off);
        const CommandLineOptions options;
        const BoxAnswerer answerer(BoxAnswer::No);
        CreateStrategy(c.year, &log, nullptr, &options)->Prepare(FilePath(InstallDir));
        const std::string settings =
            std::string("Software\\Microsoft\\Office\\") + (c.year == 2002 ? "10.0" : "11.0") + "\\Access\\Settings";
        EXPECT_EQ(ReadNumber(HKEY_CURRENT_USER, settings, "Ignore DDE Requests"), c.ignore);
    }
    ClearPreparedKeys();
}

TEST(Access2002And2003, OfficeTypeLibraryOnlyWhenUnregisteredAndItsFileIsThere)
{
    const struct {
        const char* name;
        const char* win32;  // nullptr: absent
        bool msoFile;
        bool msoFolder;
        bool written;
    } cases[] = {
        {"unregistered, file there", nullptr, true, false, true},
        {"empty win32 value, file there", "", true, false, true},
        {"any registration stays, even a wrong one", "C:\\wrong\\mso.dll", true, false, false},
        {"file missing", nullptr, false, false, false},
        {"a folder named mso.dll", nullptr, false, true, false},
    };
    const struct {
        int year;
        const char* key;
        const char* description;
        const char* file;
    } editions[] = {
        {2002, "TypeLib\\{2DF8D04C-5BFA-101B-BDE5-00AA0044DE52}\\2.2", "Microsoft Office 10.0 Object Library",
         "\\Microsoft Shared\\Office10\\mso.dll"},
        {2003, "TypeLib\\{2DF8D04C-5BFA-101B-BDE5-00AA0044DE52}\\2.3", "Microsoft Office 11.0 Object Library",
         "\\Microsoft Shared\\Office11\\mso.dll"},
    };
    for (const auto& edition : editions) {
        const std::string mso = CommonFiles() + edition.file;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(edition.year) + " " + c.name);
            ClearPreparedKeys();
            RemoveFile(mso);
            if (c.msoFile) {
                MakeFile(mso);
            }
            if (c.msoFolder) {
                MakeFolders(mso);
            }
            if (c.win32 != nullptr) {
                SetText(HKEY_CLASSES_ROOT, std::string(edition.key) + "\\0\\win32", "", c.win32);
            }
            const RegistrySnapshot before = TakeTypeLibrariesAndUser();
            RecordingLog log(RecordingLog::Off);
            const CommandLineOptions options;
            const auto strategy = CreateStrategy(edition.year, &log, nullptr, &options);
            // CreateStrategy returns the year's own class for 2002 and 2003, which makes this
            // downcast valid.
            if (edition.year == 2002) {
                static_cast<Veltrane2002&>(*strategy).RegisterOfficeTypeLibrary();
            } else {
                static_cast<Veltrane2003&>(*strategy).RegisterOfficeTypeLibrary();
            }
            std::vector<std::pair<std::string, std::string>> writes;
            if (c.written) {
                const std::string key = std::string("HKLM\\SOFTWARE\\Classes\\") + edition.key;
                // Three values: the description as the key's default, the file path under
                // \0\win32, and Flags as the string "0".
                writes = {{key + "|", std::string("REG_SZ:") + edition.description},
                          {key + "\\0\\win32|", "REG_SZ:" + mso},
                          {key + "\\Flags|", "REG_SZ:0"}};
            }
            EXPECT_EQ(TakeTypeLibrariesAndUser().ChangesSince(before), ExpectedChanges(writes, before));
            EXPECT_TRUE(log.Lines().empty());
            // The file is removed after each case, so the next case starts without it.
            RemoveFile(mso);
        }
    }
    ClearPreparedKeys();
}

// Neither a runtime nor a full installation of the edition: a warning with nothing but OK, shown
// before anything is prepared. The box is read in this process, where its icon can be told.
TEST(LaunchRoad, NothingFoundIsAWarningWithOnlyOk)
{
    ClearPreparedKeys();
    CommandLineOptions options;
    options.parsedCommandLine = "db.mdb";
    RecordingLog log(RecordingLog::Off);
    const auto strategy = CreateStrategy(2007, &log, nullptr, &options);
    // The runtime search loads msi.dll while the answerer's thread already looks for boxes; under
    // Wine that load can deadlock with the thread's window calls. Loaded first, it is only counted.
    const ModuleHandle installer(LoadLibraryA("msi.dll"));
    // The handle keeps msi.dll loaded until the test ends, past the answerer's life.
    ASSERT_TRUE(installer);
    std::vector<MessageBoxRecord> boxes;
    {
        const BoxAnswerer answerer(BoxAnswer::Ok);
        strategy->PerformLaunch();
        boxes = answerer.Boxes();
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Veltrane Warning");
    EXPECT_EQ(boxes[0].icon, "warning");
    EXPECT_EQ(boxes[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(boxes[0].defaultButton, "OK");
    // The warning comes before preparation, so the step that saves the default registry settings
    // never logs its line.
    EXPECT_EQ(std::find(log.Lines().begin(), log.Lines().end(), "Saving default registry settings"), log.Lines().end());
}

// The title that the repair offer names comes from the key of -CMD: its "TitleBar", also an empty
// one, or the generic name when there is none.
TEST(AccessCommandLine, TitleComesFromTheCommandKey)
{
    const std::string key = "Software\\VeltraneTests\\Titled";
    const struct {
        const char* titleBar;  // nullptr: no value
        const char* title;
    } cases[] = {{"Orders", "Orders"}, {"", ""}, {nullptr, "The application"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        DeleteTree(HKEY_CURRENT_USER, key);
        SetText(HKEY_CURRENT_USER, key, "CmdLine", "orders.mdb");
        if (c.titleBar) {
            SetText(HKEY_CURRENT_USER, key + "\\Run-Time Options", "TitleBar", c.titleBar);
        }
        CommandLineOptions options;
        options.cmdKey = "\"HKCU\\" + key + "\"";
        options.parsedCommandLine = "/x";
        RecordingLog log(RecordingLog::Off);
        TestEdition edition(&log, &options, 2007);
        edition.ReadCommandLineAndTitle();
        EXPECT_EQ(edition.title, c.title);
        // The key's CmdLine comes first, then a space, then the parsed command line.
        EXPECT_EQ(edition.accessCommandLine, "orders.mdb /x");
    }
    DeleteTree(HKEY_CURRENT_USER, key);
}
