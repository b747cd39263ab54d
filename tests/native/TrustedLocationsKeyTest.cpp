/*
 * Tests the lookup from an edition year to the registry key holding that edition's trusted folder
 * list, and the comparison that tells whether a path names a listed folder. Only four years map to
 * a key. Every other year, including zero, negatives and bare version numbers, must throw
 * runtime_error with one exact message.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/TrustedLocationsKey.h"

namespace {

TEST(TrustedLocationsKey, OneKeyPerEditionWithTrustedLocations)
{
    const struct {
        int year;
        const char* key;
    } cases[] = {
        {2007, "Software\\Microsoft\\Office\\12.0\\Access\\Security\\Trusted Locations"},
        {2010, "Software\\Microsoft\\Office\\14.0\\Access\\Security\\Trusted Locations"},
        {2013, "Software\\Microsoft\\Office\\15.0\\Access\\Security\\Trusted Locations"},
        {2016, "Software\\Microsoft\\Office\\16.0\\Access\\Security\\Trusted Locations"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrustedLocationsKey(c.year), c.key) << c.year;
    }
}

TEST(TrustedLocationsKey, OtherEditionsHaveNone)
{
    for (const int year : {2002, 2003, 2000, 2019, 0, -2007, 12}) {
        // ADD_FAILURE runs only when the call returns normally, so a year that wrongly yields a
        // key fails the test without ending the loop over the remaining years.
        try {
            TrustedLocationsKey(year);
            ADD_FAILURE() << year << " gave a key";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Unexpected Access version. Can't set trusted folder location.");
        }
    }
}

TEST(IsSameTrustedFolder, IgnoresOneTrailingBackslashAndLetterCaseOnly)
{
    const struct {
        const char* folder;
        const char* path;
        bool same;
    } cases[] = {
        {"C:\\Data", "C:\\Data\\", true},
        {"C:\\Data\\", "C:\\Data", true},
        {"C:\\Data", "C:\\Data", true},
        {"c:\\DATA\\apps", "C:\\data\\Apps\\", true},
        {"C:\\Data", "C:\\Data\\\\", false},  // a doubled separator is not one
        {"C:/Data", "C:\\Data\\", false},
        {"C:\\Data\\.", "C:\\Data\\", false},
        {"C:\\Data", " C:\\Data", false},
        {"C:\\Data", "C:\\Data\\Sub\\", false},
        {"C:\\D\xC4TA", "C:\\d\xE4ta", false},  // only ASCII letters fold
        {"", "\\", true},
    };
    // Only one trailing backslash on either side and ASCII letter case are forgiven, so an empty
    // folder matches a lone backslash. Forward slashes, a dot segment, a leading space or a
    // subfolder all make the paths differ.
    for (const auto& c : cases) {
        EXPECT_EQ(IsSameTrustedFolder(c.folder, c.path), c.same) << c.folder << " | " << c.path;
    }
}

}  // namespace
