/*
 * Checks discovery as this build runs it, for the edition year BuildEdition returns. It plants a
 * full installation under that edition's ProgId and runtime records under the Installer keys. It
 * then runs Discover over all six ProgIds and asks RuntimeCreator for the runtime path by language
 * number. From 2007 on, each language has its own product code recorded against one component;
 * before that, one packed product holds a single path.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "discovery/AccessLocations.h"
#include "app/BuildEdition.h"
#include "InstallerData.h"
#include "discovery/RuntimeCreator.h"
#include "TempFiles.h"
#include "core/StringLog.h"
#include "PlantedKeys.h"

namespace {

struct EditionData {
    const char* progId;
    // Installer codes of the runtime: braced with "%s" for the language from 2007 on, packed before.
    const char* product;
    const char* component;
};

// Keyed by the years BuildEdition may return; at() throws for any other year.
const std::map<int, EditionData> Editions = {
    {2002, {"Access.Application.10", "9040C10900063D11C8EF00054038389C", "769E92CC2CB71D119A12000A9CE1A23A"}},
    {2003, {"Access.Application.11", "9040C10900063D11C8EF10054038389C", "8F287D2F41B64AF4F8AB65C5DD9B2B8A"}},
    {2007, {"Access.Application.12", "{90120000-001C-%s-0000-0000000FF1CE}", "{0638C49D-BB8B-4CD1-B191-054E8F325736}"}},
    {2010, {"Access.Application.14", "{90140000-001C-%s-0000-0000000FF1CE}", "{AE393348-E564-4894-B8C5-EBBC5E72EFC6}"}},
    {2013, {"Access.Application.15", "{90150000-001C-%s-0000-0000000FF1CE}", "{A3E12EF0-7C3B-4493-99A3-F92FCD0AA512}"}},
    {2016, {"Access.Application.16", "{90160000-001C-%s-0000-0000000FF1CE}", "{E34AA7C4-8845-4BD7-BAC6-26554B60823B}"}},
};

std::string ProductCode(const EditionData& edition, const std::string& language)
{
    std::string code = edition.product;
    // Puts the language digits in place of "%s". For example, "0409" in the 2007 code gives
    // "{90120000-001C-0409-0000-0000000FF1CE}".
    code.replace(code.find("%s"), 2, language);
    return code;
}

// What a launch of this build does to find Access: it reads and logs the full installations of
// all six editions, asks for its own edition's, then asks for its runtime with the -LANG number.
TEST(BuildDiscovery, FindsThisBuildsFullInstallAndTheRuntimeOfTheLangLanguage)
{
    const int year = BuildEdition();
    const EditionData& edition = Editions.at(year);
    ScratchFolder folder("build-discovery");
    PlantedKeys keys;
    InstallerKeys installer;

    const std::string full = folder.MakeFile("Office\\MSACCESS.EXE");
    keys.SetString(HKEY_CLASSES_ROOT, std::string(edition.progId) + "\\shell\\open\\command", "",
                   "\"" + full + "\" /NOSTARTUP \"%1\"");

    std::string english;
    std::string french;
    if (year >= 2007) {
        english = folder.MakeFile("Runtime English\\MSACCESS.EXE");
        french = folder.MakeFile("Runtime French\\MSACCESS.EXE");
        // Two language products share one component code but record different paths.
        RecordInstalledComponent(installer, ProductCode(edition, "0409"), edition.component, english);
        RecordInstalledComponent(installer, ProductCode(edition, "040C"), edition.component, french);
    } else {
        // One language per product then, and -LANG plays no part.
        english = french = folder.MakeFile("Runtime\\MSACCESS.EXE");
        // Recorded only in the local system user's place, with the packed product code as the
        // value name.
        installer.SetLauncherString(
            std::string(InstallerKey) + "\\UserData\\" + LocalSystemSid + "\\Components\\" + edition.component,
            edition.product, english);
    }

    StringLog log;
    AccessLocations locations(log);
    locations.Discover();
    std::vector<std::string> expected = {"Discovering Access locations."};
    // std::map iterates in ascending year order, which is the order the log lines are expected in.
    for (const auto& [otherYear, other] : Editions) {
        expected.push_back("Get string: HKEY_CLASSES_ROOT - '" + std::string(other.progId) + "\\shell\\open\\command' / ''");
        expected.push_back("Access " + std::to_string(otherYear) +
                           (otherYear == year ? " Full found: " + full : std::string(" not found.")));
    }
    EXPECT_EQ(log.Lines(), expected);

    std::string fullPath;
    EXPECT_TRUE(locations.FindFullInstall(year, fullPath));
    EXPECT_EQ(fullPath, full);

    // 1036 is expected to give the French path and 1033 the English one, with 0 also giving
    // English. Before 2007, both files are the same path.
    EXPECT_EQ(RuntimeCreator(log).Create(year)->GetPath(1036), french);
    EXPECT_EQ(RuntimeCreator(log).Create(year)->GetPath(1033), english);
    EXPECT_EQ(RuntimeCreator(log).Create(year)->GetPath(0), english);
}

}  // namespace
