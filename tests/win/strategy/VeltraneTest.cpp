/*
 * Tests the Veltrane base class through TestEdition, which exposes its protected state. The tests
 * cover the initial field values for each supported year and reading the .mdb association. They
 * also cover writing CurVer under HKEY_CLASSES_ROOT, and that destroying a strategy leaves the
 * Access process it launched running.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "PlantedKeys.h"
#include "ProcessTestSupport.h"
#include "RawRegistry.h"
#include "TestEdition.h"
#include "core/StringLog.h"
#include "strategy/Veltrane.h"

namespace {

void SetClassDefault(const std::string& key, const std::string* text, DWORD number = 0)
{
    // Deleted first so a default of the other type from an earlier step cannot remain.
    DeleteTestTree(HKEY_CLASSES_ROOT, key);
    if (text != nullptr) {
        SetStringValue(HKEY_CLASSES_ROOT, key, "", *text);
    } else {
        SetDwordValue(HKEY_CLASSES_ROOT, key, "", number);
    }
}

std::string ClassesRootDefault(const std::string& key)
{
    char text[256] = {};
    LONG size = sizeof text;
    return RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), text, &size) == ERROR_SUCCESS ? text : "<none>";
}

}  // namespace

TEST(Veltrane, StartsEmptyAndNamesItsEdition)
{
    StringLog log;
    CommandLineOptions options;
    for (const int year : {2002, 2003, 2007, 2010, 2013, 2016}) {
        TestEdition edition(&log, &options, year, std::nullopt);
        // The version string is the year in decimal, as 2013 gives "2013", and the window class is
        // "OMain" for every year.
        EXPECT_EQ(edition.GetVersionString(), std::to_string(year));
        EXPECT_EQ(edition.GetMainWindowClass(), "OMain");
        EXPECT_EQ(edition.log, &log);
        EXPECT_EQ(edition.options, &options);
        EXPECT_EQ(edition.window, nullptr);
        EXPECT_EQ(edition.accessCommandLine, "");
        EXPECT_EQ(edition.title, "Unknown");
        EXPECT_EQ(edition.curVerBefore, "");
        EXPECT_EQ(edition.curVerAfter, "");
        EXPECT_EQ(edition.launcher, nullptr);
        EXPECT_FALSE(edition.savedValues.fileBacked);
        EXPECT_TRUE(edition.savedValues.values.empty());
    }
}

TEST(Veltrane, ReadsTheMdbAssociationAndSetsCurVer)
{
    StringLog log;
    CommandLineOptions options;
    TestEdition edition(&log, &options, 2007);
    const TakenOverKeys classKeys(HKEY_CLASSES_ROOT, {".mdb", "Access.Application"});

    const std::string association = "Access.Application.12";
    SetClassDefault(".mdb", &association);
    EXPECT_EQ(edition.GetMdbDefault(), association);
    // A DWORD default reads as "", the same as the missing key below.
    SetClassDefault(".mdb", nullptr, 12);  // not a string
    EXPECT_EQ(edition.GetMdbDefault(), "");
    DeleteTestTree(HKEY_CLASSES_ROOT, ".mdb");
    EXPECT_EQ(edition.GetMdbDefault(), "");

    DeleteTestTree(HKEY_CLASSES_ROOT, "Access.Application");
    Veltrane& strategy = edition;
    // Access.Application was deleted just before, so SetCurVer must create the CurVer subkey
    // itself.
    strategy.SetCurVer("Access.Application.12");
    EXPECT_EQ(ClassesRootDefault("Access.Application\\CurVer"), "Access.Application.12");
}

TEST(Veltrane, LeavesAccessRunningWhenItGoes)
{
    StringLog log;
    CommandLineOptions options;
    auto edition = std::make_unique<TestEdition>(&log, &options, 2007);
    edition->launcher = NewProcessLauncher(FilePath(StandInAccessPath()), "", log);
    PollQuickly(*edition->launcher);
    ASSERT_TRUE(edition->launcher->StartAndWait(edition->GetMainWindowClass()));

    // SYNCHRONIZE allows the zero-timeout wait below, and PROCESS_TERMINATE allows the cleanup.
    const KernelHandle access(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, edition->launcher->ProcessId()));
    ASSERT_TRUE(access);
    edition.reset();
    // WAIT_TIMEOUT from a zero-length wait means the process was still running after the strategy
    // was destroyed.
    EXPECT_EQ(WaitForSingleObject(access.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    // Ends the Access process started above so it does not outlive the test.
    EndProcess(access.Get());
}
