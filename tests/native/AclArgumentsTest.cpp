#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aclcore/AclArguments.h"

namespace {

TEST(AclArguments, SplittingCases)
{
    struct Case {
        std::string command;
        std::vector<std::string> arguments;  // without element 0
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a b", {"a", "b"}},
        {"-on \"HKLM\\x y\" -ot reg", {"-on", "HKLM\\x y", "-ot", "reg"}},
        // The second of two blanks starts the next argument.
        {"a  b", {"a", " b"}},
        {"a   b", {"a", "  b"}},
        // A blank at the end ends the last argument and adds none.
        {"a ", {"a"}},
        {"a  ", {"a", " "}},
        // The first character has no blank before it: a leading blank ends an empty argument.
        {" a", {"", "a"}},
        // Quotes can sit inside a word and are never kept.
        {"ab\"c d\"e f", {"abc de", "f"}},
        {"\"\" x", {"", "x"}},
        {"x \"\"", {"x"}},
        // An open quote runs to the end.
        {"a \"b c", {"a", "b c"}},
        {"\t", {"\t"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> arguments = SplitAclCommand(c.command);
        ASSERT_FALSE(arguments.empty());
        EXPECT_EQ(arguments[0], c.command);
        EXPECT_EQ(std::vector<std::string>(arguments.begin() + 1, arguments.end()), c.arguments) << c.command;
    }
}

TEST(AclArguments, ArgumentsOfAnyNumberAndLengthAreHeldWhole)
{
    const std::string longKey(5000, 'K');
    std::string command = "-on \"HKLM\\" + longKey + "\"";
    for (int i = 0; i < 40; ++i) {
        command += " -actn ace";
    }
    const std::vector<std::string> arguments = SplitAclCommand(command);
    ASSERT_EQ(arguments.size(), 1u + 2u + 80u);
    EXPECT_EQ(arguments[0], command);
    EXPECT_EQ(arguments[2], "HKLM\\" + longKey);
    EXPECT_EQ(arguments.back(), "ace");
}

}  // namespace
