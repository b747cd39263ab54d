#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "ChildTest.h"
#include "InstallerData.h"
#include "discovery/MsiComponentAccessRuntime.h"
#include "discovery/RuntimeCreator.h"
#include "TempFiles.h"
#include "TestEnvironment.h"
#include "core/StringLog.h"
#include "PlantedKeys.h"
#include "win32/UniqueHandle.h"

namespace {

struct Edition {
    int year;
    const char* englishProduct;
    const char* component;
};

const Edition Editions[] = {
    {2007, "{90120000-001C-0409-0000-0000000FF1CE}", "{0638C49D-BB8B-4CD1-B191-054E8F325736}"},
    {2010, "{90140000-001C-0409-0000-0000000FF1CE}", "{AE393348-E564-4894-B8C5-EBBC5E72EFC6}"},
    {2013, "{90150000-001C-0409-0000-0000000FF1CE}", "{A3E12EF0-7C3B-4493-99A3-F92FCD0AA512}"},
    {2016, "{90160000-001C-0409-0000-0000000FF1CE}", "{E34AA7C4-8845-4BD7-BAC6-26554B60823B}"},
};

const char* const English2007 = "{90120000-001C-0409-0000-0000000FF1CE}";
const char* const French2007 = "{90120000-001C-040C-0000-0000000FF1CE}";
const char* const Component2007 = "{0638C49D-BB8B-4CD1-B191-054E8F325736}";

std::shared_ptr<MsiComponentAccessRuntime> MakeRuntime(int year)
{
    StringLog log;
    auto runtime = std::dynamic_pointer_cast<MsiComponentAccessRuntime>(RuntimeCreator(log).Create(year));
    if (!runtime) {
        throw std::invalid_argument("no Installer runtime for " + std::to_string(year));
    }
    return runtime;
}

class MsiRuntime : public testing::Test {
protected:
    ScratchFolder folder{"msi-runtime"};
    InstallerKeys keys;
};

TEST_F(MsiRuntime, EachEditionFindsOnlyItsOwnRuntime)
{
    for (const Edition& edition : Editions) {
        const std::string path = folder.MakeFile("Office " + std::to_string(edition.year) + "\\MSACCESS.EXE");
        RecordInstalledComponent(keys, edition.englishProduct, edition.component, path);
    }
    for (const Edition& edition : Editions) {
        const auto runtime = MakeRuntime(edition.year);
        EXPECT_EQ(runtime->MakeProductCode(LanguageCode("English", "0409")), edition.englishProduct);
        EXPECT_EQ(runtime->GetPath(0), folder.Path() + "\\Office " + std::to_string(edition.year) + "\\MSACCESS.EXE")
            << edition.year;
    }
}

TEST_F(MsiRuntime, NothingInstalledGivesNothing)
{
    for (const Edition& edition : Editions) {
        EXPECT_EQ(MakeRuntime(edition.year)->GetPath(1033), "") << edition.year;
    }
}

TEST_F(MsiRuntime, TheLangLanguageWinsWhenTwoAreInstalled)
{
    const std::string english = folder.MakeFile("English\\MSACCESS.EXE");
    const std::string french = folder.MakeFile("French\\MSACCESS.EXE");
    RecordInstalledComponent(keys, English2007, Component2007, english);
    RecordInstalledComponent(keys, French2007, Component2007, french);

    struct Case {
        int languageId;
        std::string expected;
    };
    const Case cases[] = {
        {1036, french},
        {1033, english},
        {0, english},      // table order: English comes before French
        {-1036, english},  // not above 0: no preference
        {1031, english},   // German is not installed
        {1043, english},   // Dutch has no row
    };
    AccessRuntime2007 runtime;
    for (const Case& c : cases) {
        EXPECT_EQ(runtime.GetPath(c.languageId), c.expected) << c.languageId;
    }
}

TEST_F(MsiRuntime, OnlyALocallyInstalledComponentCounts)
{
    const std::string english = folder.MakeFile("English\\MSACCESS.EXE");
    const std::string french = folder.Path() + "\\French\\MSACCESS.EXE";
    // Known to the Installer, but the product is not installed.
    RecordComponentOnly(keys, English2007, Component2007, english);
    // Installed, but its file is gone.
    RecordInstalledComponent(keys, French2007, Component2007, french);

    AccessRuntime2007 runtime;
    EXPECT_EQ(runtime.GetPath(1036), "");
    EXPECT_EQ(runtime.GetPath(0), "");
    for (const char* product : {English2007, French2007}) {
        std::string path = "left over";
        EXPECT_NE(runtime.GetComponentPath(product, Component2007, path), INSTALLSTATE_LOCAL) << product;
        // The Installer fills its buffer in these states too; none of that may come through.
        EXPECT_EQ(path, "") << product;
    }
}

TEST_F(MsiRuntime, APathThatDoesNotFitIsNotFound)
{
    // The Installer's buffer holds 260 characters and the terminating NUL.
    const std::size_t lengths[] = {260, 261};
    for (std::size_t length : lengths) {
        const std::size_t nameLength = length - folder.Path().size() - 1;
        const std::string file = folder.Path() + "\\" + std::string(nameLength - 4, 'a') + ".EXE";
        ASSERT_EQ(file.size(), length);
        const std::wstring wide = L"\\\\?\\" + std::wstring(file.begin(), file.end());
        FileHandle handle(CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_NE(handle.Get(), INVALID_HANDLE_VALUE) << length;
        handle.Close();
        RecordInstalledComponent(keys, English2007, Component2007, file);

        AccessRuntime2007 runtime;
        std::string path;
        const int state = runtime.GetComponentPath(English2007, Component2007, path);
        if (length == 260) {
            EXPECT_EQ(state, INSTALLSTATE_LOCAL);
            EXPECT_EQ(path, file);
            EXPECT_EQ(runtime.GetPath(0), file);
        } else {
            EXPECT_EQ(state, INSTALLSTATE_MOREDATA);
            EXPECT_EQ(path, "");
            EXPECT_EQ(runtime.GetPath(0), "");
        }
    }
}

// --- Cases that need a process of their own ------------------------------------------------

TEST(MsiRuntimeChild, Construct)
{
    if (!IsChildProcess()) {
        GTEST_SKIP() << "runs only as a child of the tests below";
    }
    // Would a plain load by name pick a planted copy here? Asked first and released again, so
    // that the runtime below does not simply find that module already loaded.
    if (const ModuleHandle byName(LoadLibraryA("msi.dll")); byName) {
        ReportFromChild(std::string("by name: ") +
                        (GetProcAddress(byName.Get(), "PlantedMarker") ? "planted" : "other"));
    }
    try {
        StringLog log;
        const auto runtime = RuntimeCreator(log).Create(2007);
        HMODULE loaded = GetModuleHandleA("msi.dll");
        ReportFromChild(std::string("loaded: ") + (loaded == nullptr                               ? "none"
                                                   : GetProcAddress(loaded, "PlantedMarker")  ? "planted"
                                                   : GetProcAddress(loaded, "NoExportMarker") ? "no export"
                                                                                              : "system"));
        ReportFromChild("path: " + runtime->GetPath(0));
    } catch (const std::exception& e) {
        ReportFromChild(std::string("threw: ") + e.what());
    }
}

// Runs the test above in a copy of this program in folder, with Wine's load order for msi.dll
// ("" disables it); what the child reported.
std::string ConstructInChild(const std::string& folder, const std::string& msiLoadOrder)
{
    ChildTestRun run;
    run.test = "MsiRuntimeChild.Construct";
    run.folder = folder;
    run.dllOverrides = {{"msi", msiLoadOrder}};
    return RunChildTest(run).report;
}

TEST(MsiRuntimeInOwnProcess, ALibraryThatCannotBeLoadedIsReported)
{
    // What WINEDLLOVERRIDES=msi=d does for a whole Wine session.
    ScratchFolder folder("no-msi");
    const std::string report = ConstructInChild(folder.Path(), "");
    EXPECT_EQ(report, "threw: Couldn't load msi.dll\n");
}

TEST(MsiRuntimeInOwnProcess, ACopyPlantedBesideTheProgramIsNotLoaded)
{
    ScratchFolder folder("planted");
    InstallerKeys keys;
    const std::string real = folder.MakeFile("Office\\MSACCESS.EXE");
    RecordInstalledComponent(keys, English2007, Component2007, real);

    const std::string planted = EnvironmentText("VELTRANE_TEST_BIN") + "\\fake-msi-Planted\\msi.dll";
    ASSERT_TRUE(CopyFileA(planted.c_str(), (folder.Path() + "\\msi.dll").c_str(), FALSE)) << planted;

    // Native first, so that the loader takes a planted file wherever its search finds one.
    const std::string report = ConstructInChild(folder.Path(), "native,builtin");
    // The first line shows that the planted copy is in the search path of a load by name.
    EXPECT_EQ(report, "by name: planted\nloaded: system\npath: " + real + "\n");
}

TEST(MsiRuntimeInOwnProcess, ALibraryWithoutTheEntryPointFindsNothing)
{
    ScratchFolder folder("no-export");
    InstallerKeys keys;
    const std::string real = folder.MakeFile("Office\\MSACCESS.EXE");
    RecordInstalledComponent(keys, English2007, Component2007, real);

    // Swap the system folder's msi.dll for one without the entry point, for the child alone.
    char system[MAX_PATH + 1] = {};
    const UINT length = GetSystemDirectoryA(system, sizeof system);
    ASSERT_GT(length, 0u);
    const std::string installed = std::string(system, length) + "\\msi.dll";
    const std::string saved = installed + ".saved";
    ASSERT_TRUE(MoveFileA(installed.c_str(), saved.c_str()));
    const std::string noExport = EnvironmentText("VELTRANE_TEST_BIN") + "\\fake-msi-NoExport\\msi.dll";
    const bool copied = CopyFileA(noExport.c_str(), installed.c_str(), FALSE);
    std::string report;
    try {
        if (copied) {
            report = ConstructInChild(folder.Path(), "native");
        }
    } catch (const std::exception& e) {
        report = e.what();
    }
    DeleteFileA(installed.c_str());
    ASSERT_TRUE(MoveFileA(saved.c_str(), installed.c_str()));
    ASSERT_TRUE(copied) << noExport;
    EXPECT_EQ(report, "by name: other\nloaded: no export\npath: \n");
}

}  // namespace
