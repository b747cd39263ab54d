/*
 * Tests AccessRuntime2002 and AccessRuntime2003, whose GetPath returns the path the Windows
 * Installer recorded for a packed component code under a packed product code value. As the traces
 * and cases show, GetPath first lists the users under UserData and throws if that key cannot be
 * opened. It then tries the Components place and after that each user's place in listing order.
 * Within a place it takes the product's value, or failing that the first value if it is a plain
 * string. InstallerKeys plants these keys, and one test compares the traced reads line by line.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "discovery/BasicAccessRuntime.h"
#include "InstallerData.h"
#include "RecordingLog.h"
#include "core/StringLog.h"
#include "PlantedKeys.h"

namespace {

struct BasicEdition {
    int year;
    const char* packedComponent;
    const char* packedProduct;
};

// The codes are compared as opaque strings; the first test checks that each runtime class reports
// these same values.
const BasicEdition BasicEditions[] = {
    {2002, "769E92CC2CB71D119A12000A9CE1A23A", "9040C10900063D11C8EF00054038389C"},
    {2003, "8F287D2F41B64AF4F8AB65C5DD9B2B8A", "9040C10900063D11C8EF10054038389C"},
};

const std::string Installer = InstallerKey;
const std::string UserData = Installer + "\\UserData";

// The per-machine place for a component, which GetPath reads before any per-user place.
std::string ComponentsPlace(const BasicEdition& edition)
{
    return Installer + "\\Components\\" + edition.packedComponent;
}

std::string UserDataPlace(const std::string& sid, const BasicEdition& edition)
{
    return UserData + "\\" + sid + "\\Components\\" + edition.packedComponent;
}

// Both calls pass language 1033; every case expects a single path per edition.
std::string FindPath(int year, ILog& log)
{
    if (year == 2002) {
        return AccessRuntime2002(log).GetPath(1033);
    }
    return AccessRuntime2003(log).GetPath(1033);
}

std::string FindPath(int year)
{
    RecordingLog log(RecordingLog::Off);
    return FindPath(year, log);
}

TEST(BasicRuntime, IdentifiersOfTheTwoEditions)
{
    StringLog log;
    EXPECT_EQ(AccessRuntime2002(log).GetPackedComponentCode(), BasicEditions[0].packedComponent);
    EXPECT_EQ(AccessRuntime2002(log).GetPackedProductCode(), BasicEditions[0].packedProduct);
    EXPECT_EQ(AccessRuntime2003(log).GetPackedComponentCode(), BasicEditions[1].packedComponent);
    EXPECT_EQ(AccessRuntime2003(log).GetPackedProductCode(), BasicEditions[1].packedProduct);
}

TEST(BasicRuntime, WithoutTheInstallersUserDataTheSearchFails)
{
    for (const BasicEdition& edition : BasicEditions) {
        InstallerKeys keys;
        // Even with a path in the Components place, a missing UserData key makes the search fail.
        keys.SetLauncherString(ComponentsPlace(edition), edition.packedProduct, "C:\\Office\\MSACCESS.EXE");
        RecordingLog log(RecordingLog::Off);
        try {
            FindPath(edition.year, log);
            ADD_FAILURE() << edition.year << ": no exception";
        } catch (const std::runtime_error& e) {
            // rfind(..., 0) == 0 checks that the message starts with this text; what follows the
            // arrow is not checked.
            EXPECT_EQ(std::string(e.what()).rfind("Couldn't open registry key: '" + UserData + "' -> ", 0), 0u)
                << e.what();
        }
        // The listing came first: nothing else was read.
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"Couldn't open key:HKEY_LOCAL_MACHINE - '" + UserData + "'"});
    }
}

TEST(BasicRuntime, WherePathsAreFound)
{
    struct Place {
        std::string key;  // with "%C" for the packed component
        std::string name; // "%P" for the packed product
        std::string value;
        DWORD type = REG_SZ;  // REG_NONE: only the key, without a value
    };
    struct Case {
        const char* name;
        std::vector<Place> places;
        std::string expected;
    };
    const std::string components = Installer + "\\Components\\%C";
    // A place under the well-known local system SID, listed like any other user.
    const std::string system = UserData + "\\S-1-5-18\\Components\\%C";
    const std::string user = UserData + "\\S-1-5-21-1-2-3-1000\\Components\\%C";
    // "?\" becomes ":\" everywhere in the path, and Components wins over UserData. Among users,
    // the first with a non-empty path wins. A REG_EXPAND_SZ product value is returned unexpanded,
    // while the first-value fallback takes only REG_SZ. An empty value, a non-string, no record or
    // a key without values all give "".
    const Case cases[] = {
        {"Components place", {{components, "%P", "C:\\Office\\MSACCESS.EXE"}}, "C:\\Office\\MSACCESS.EXE"},
        {"drive written with a question mark", {{components, "%P", "C?\\Program Files\\Office\\MSACCESS.EXE"}},
         "C:\\Program Files\\Office\\MSACCESS.EXE"},
        {"every ?\\ is replaced", {{system, "%P", "D?\\a?\\MSACCESS.EXE"}}, "D:\\a:\\MSACCESS.EXE"},
        {"Components place wins over UserData",
         {{components, "%P", "C:\\First\\MSACCESS.EXE"}, {system, "%P", "C:\\Second\\MSACCESS.EXE"}},
         "C:\\First\\MSACCESS.EXE"},
        {"UserData place", {{system, "%P", "C:\\System\\MSACCESS.EXE"}}, "C:\\System\\MSACCESS.EXE"},
        {"first user with a path wins",
         {{system, "%P", ""}, {user, "%P", "C:\\User\\MSACCESS.EXE"}}, "C:\\User\\MSACCESS.EXE"},
        {"users in listing order",
         {{system, "%P", "C:\\System\\MSACCESS.EXE"}, {user, "%P", "C:\\User\\MSACCESS.EXE"}},
         "C:\\System\\MSACCESS.EXE"},
        {"product value missing: the first string value",
         {{components, "OtherProduct", "C:\\Other\\MSACCESS.EXE"}}, "C:\\Other\\MSACCESS.EXE"},
        {"expandable product value, taken as stored",
         {{components, "%P", "%SystemDrive%\\Expand\\MSACCESS.EXE", REG_EXPAND_SZ}},
         "%SystemDrive%\\Expand\\MSACCESS.EXE"},
        {"product value of another type and no string", {{components, "%P", "1234", REG_BINARY}}, ""},
        {"an empty value counts as nothing", {{components, "%P", ""}}, ""},
        {"first value no string", {{components, "OtherProduct", "C:\\Other\\MSACCESS.EXE", REG_EXPAND_SZ}}, ""},
        {"nothing recorded", {}, ""},
        {"a key without values", {{components, "", "", REG_NONE}}, ""},
    };
    for (const BasicEdition& edition : BasicEditions) {
        for (const Case& c : cases) {
            InstallerKeys keys;
            // UserData always exists here, so GetPath does not throw and only the planted places
            // decide the result.
            keys.CreateKey(UserData);
            for (const Place& place : c.places) {
                std::string key = place.key;
                // Substitutes the edition's packed codes, so each case runs for both editions.
                key.replace(key.find("%C"), 2, edition.packedComponent);
                if (place.type == REG_NONE) {
                    keys.CreateKey(key);
                    continue;
                }
                const std::string name = place.name == "%P" ? edition.packedProduct : place.name;
                keys.SetLauncherString(key, name, place.value, place.type);
            }
            EXPECT_EQ(FindPath(edition.year), c.expected) << edition.year << ": " << c.name;
        }
    }
}

TEST(BasicRuntime, ReadsAreTracedInOrder)
{
    const BasicEdition& edition = BasicEditions[1];
    InstallerKeys keys;
    const std::string sid = "S-1-5-18";
    keys.CreateKey(UserData + "\\" + sid);
    keys.SetLauncherString(UserDataPlace(sid, edition), edition.packedProduct, "C:\\Office\\MSACCESS.EXE");

    StringLog log;
    EXPECT_EQ(FindPath(edition.year, log), "C:\\Office\\MSACCESS.EXE");
    const std::string product = edition.packedProduct;
    // The Components place is tried first: the product value, then the first-value fallback, which
    // finds nothing. The user's place follows, where the product value ends the search.
    const std::vector<std::string> expected = {
        "Get subkeys: HKEY_LOCAL_MACHINE - '" + UserData + "'",
        "Get string: HKEY_LOCAL_MACHINE - '" + ComponentsPlace(edition) + "' / '" + product + "'",
        "Trying to get first string value from : HKEY_LOCAL_MACHINE - '" + ComponentsPlace(edition) + "'",
        "No value found or it wasn't a string",
        "Get string: HKEY_LOCAL_MACHINE - '" + UserDataPlace(sid, edition) + "' / '" + product + "'",
    };
    EXPECT_EQ(log.Lines(), expected);
}

TEST(BasicRuntime, APathIsGivenWhetherOrNotItsFileExists)
{
    // The caller tests the file; this only reads what the Installer recorded.
    InstallerKeys keys;
    keys.CreateKey(UserData);
    keys.SetLauncherString(ComponentsPlace(BasicEditions[0]), BasicEditions[0].packedProduct,
                   "C:\\Deleted long ago\\MSACCESS.EXE");
    EXPECT_EQ(FindPath(2002), "C:\\Deleted long ago\\MSACCESS.EXE");
}

}  // namespace
