// Environment expansion takes each value whole, however long.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ScopedEnvironmentVariable.h"
#include "system/Environment.h"
#include "system/SpecialFolders.h"

namespace {

TEST(Environment, LongValuesComeWhole)
{
    // Lengths on either side of 256 and up to 32000, below the 32767-character limit of an
    // environment variable; APPDATA is the length plus 3 characters.
    for (const std::size_t length : {1u, 255u, 256u, 4000u, 32000u}) {
        SCOPED_TRACE(length);
        const std::string appData = "C:\\" + std::string(length, 'a');
        ScopedEnvironmentVariable variable("APPDATA", appData);
        ScopedEnvironmentVariable user("USERNAME", "ann");
        EXPECT_EQ(EnvironmentValue("APPDATA"), appData);
        // %LOCALAPPDATA% keeps the system's value and must come out as LocalAppDataFolder().
        std::string line = "\"%APPDATA%\\db.mdb\" /user %USERNAME% %LOCALAPPDATA%";
        ExpandEnvironment(line);
        EXPECT_EQ(line, "\"" + appData + "\\db.mdb\" /user ann " + LocalAppDataFolder());
    }
}

TEST(Environment, VariableNotSetCountsAsEmpty)
{
    ScopedEnvironmentVariable user("USERNAME", std::nullopt);
    std::string line = "[%USERNAME%]";
    ExpandEnvironment(line);
    EXPECT_EQ(line, "[]");
    // A name that is not set gives an empty string rather than failing.
    EXPECT_EQ(EnvironmentValue("VELTRANE_SURELY_NOT_SET"), "");
}

}  // namespace
