#include <gtest/gtest.h>

#include <string>

#include "core/ExecutableFromCommand.h"

namespace {

struct CommandCase {
    const char* command;
    const char* expected;
};

class ExecutableFromCommandCases : public testing::TestWithParam<CommandCase> {};

TEST_P(ExecutableFromCommandCases, CutsThePathFromTheHead)
{
    EXPECT_EQ(ExecutableFromCommand(GetParam().command), GetParam().expected) << "command: " << GetParam().command;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ExecutableFromCommandCases,
    testing::Values(
        CommandCase{R"("C:\Program Files\Office\MSACCESS.EXE" /NOSTARTUP "%1")", R"(C:\Program Files\Office\MSACCESS.EXE)"},
        CommandCase{R"(   "C:\Office 12\MSACCESS.EXE" "%1")", R"(C:\Office 12\MSACCESS.EXE)"},
        CommandCase{"\t\r\n\"C:\\A\\MSACCESS.EXE\"", R"(C:\A\MSACCESS.EXE)"},
        // Without quotes a blank in the path cuts it.
        CommandCase{R"(C:\Program Files\Office\MSACCESS.EXE /NOSTARTUP)", R"(C:\Program)"},
        CommandCase{"C:\\Office\\MSACCESS.EXE\t\"%1\"", R"(C:\Office\MSACCESS.EXE)"},
        CommandCase{R"(C:\Office\MSACCESS.EXE)", R"(C:\Office\MSACCESS.EXE)"},
        // A quoted path without its closing quote runs to the end.
        CommandCase{R"("C:\Program Files\MSACCESS.EXE /NOSTARTUP %1)", R"(C:\Program Files\MSACCESS.EXE /NOSTARTUP %1)"},
        // Environment references are not expanded here.
        CommandCase{R"("%ProgramFiles%\Office\MSACCESS.EXE" "%1")", R"(%ProgramFiles%\Office\MSACCESS.EXE)"},
        // Nothing to cut.
        CommandCase{"", ""},
        CommandCase{" \t ", ""},
        CommandCase{"\"", ""},
        CommandCase{R"(""C:\MSACCESS.EXE)", ""}));

}  // namespace
