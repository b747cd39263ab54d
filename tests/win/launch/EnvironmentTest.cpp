// Environment expansion takes each value whole, however long.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "system/Environment.h"
#include "system/SpecialFolders.h"

namespace {

class Variable {
public:
    Variable(const char* name, const std::string& value) : name(name)
    {
        old = EnvironmentValue(name);
        had = !old.empty();
        SetEnvironmentVariableA(name, value.c_str());
    }
    ~Variable() { SetEnvironmentVariableA(name, had ? old.c_str() : nullptr); }

private:
    const char* name;
    bool had = false;
    std::string old;
};

TEST(Environment, LongValuesComeWhole)
{
    for (const std::size_t length : {1u, 255u, 256u, 4000u, 32000u}) {
        SCOPED_TRACE(length);
        const std::string appData = "C:\\" + std::string(length, 'a');
        Variable variable("APPDATA", appData);
        Variable user("USERNAME", "ann");
        EXPECT_EQ(EnvironmentValue("APPDATA"), appData);
        std::string line = "\"%APPDATA%\\db.mdb\" /user %USERNAME% %LOCALAPPDATA%";
        ExpandEnvironment(line);
        EXPECT_EQ(line, "\"" + appData + "\\db.mdb\" /user ann " + LocalAppDataFolder());
    }
}

TEST(Environment, VariableNotSetCountsAsEmpty)
{
    Variable user("USERNAME", "");
    SetEnvironmentVariableA("USERNAME", nullptr);
    std::string line = "[%USERNAME%]";
    ExpandEnvironment(line);
    EXPECT_EQ(line, "[]");
    EXPECT_EQ(EnvironmentValue("VELTRANE_SURELY_NOT_SET"), "");
}

}  // namespace
