#include <gtest/gtest.h>

#include <string>

#include "core/DatabasePath.h"

namespace {

TEST(ExtractDatabasePath, Cases)
{
    const struct {
        const char* commandLine;
        const char* path;
    } cases[] = {
        {"\"C:\\My Apps\\Sales.ACCDB\" /runtime /cmd x", "c:\\my apps\\sales.accdb"},
        {"  /excl C:\\Data\\Db.mdb /ro", "/excl c:\\data\\db.mdb"},
        {"\"C:\\old.mdb\" \"D:\\new.accdb\"", "d:\\new.accdb"},  // the first extension of the list wins
        {".mdb", ""},
        {"   .mdb", ""},
        {"C:\\nothing.txt /x", ""},
        {"", ""},
        {"x.MDE\"tail", "x.mde"},
        {"\"C:\\a\\b.accde", "c:\\a\\b.accde"},
        {"\"C:\\q\"uote\\c.adp\"", "uote\\c.adp"},
        {"\t\r\nsecure.mdw", "secure.mdw"},
        {"c:\\x.accdbz", "c:\\x.accdb"},
        {"C:\\\xC4RGER.MDB", "c:\\\xC4rger.mdb"},  // only A to Z change case
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractDatabasePath(c.commandLine), c.path) << c.commandLine;
    }
}

TEST(ExtractDatabasePath, ExtensionOrder)
{
    // Every extension is found on its own, and earlier ones in the list beat later ones.
    const char* const order[] = {".accde", ".accdb", ".accdr", ".accdc", ".mde", ".mdb", ".ade", ".adp", ".mdw"};
    for (std::size_t i = 0; i < std::size(order); ++i) {
        std::string line;
        for (std::size_t j = std::size(order); j-- > i;) {
            line += " f" + std::to_string(j) + order[j];
        }
        EXPECT_EQ(ExtractDatabasePath(line), line.substr(1, line.find(order[i]) - 1) + order[i]) << line;
    }
}

}  // namespace
