#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/LanguageCode.h"

namespace {

TEST(LanguageTable, HoldsTheThirteenLanguagesInOrder)
{
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Default", "0000"}, {"English", "0409"}, {"French", "040C"}, {"Arabic", "0401"},
        {"Chinese Simplified", "0004"}, {"Chinese Traditional", "7C04"}, {"German", "0407"},
        {"Hebrew", "040D"}, {"Italian", "0410"}, {"Japanese", "0411"}, {"Korean", "0412"},
        {"Spanish", "0C0A"}, {"Thai", "041E"}};
    const auto table = MakeLanguageTable();
    ASSERT_EQ(table->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*table)[i].name, expected[i].first) << i;
        EXPECT_EQ((*table)[i].code, expected[i].second) << i;
    }
    // Every call makes a table of its own.
    EXPECT_NE(MakeLanguageTable().get(), table.get());
}

TEST(FormatLanguageCode, WritesAtLeastFourUpperCaseHexDigits)
{
    EXPECT_EQ(FormatLanguageCode(1033), "0409");
    EXPECT_EQ(FormatLanguageCode(3082), "0C0A");
    EXPECT_EQ(FormatLanguageCode(1036), "040C");
    EXPECT_EQ(FormatLanguageCode(0), "0000");
    EXPECT_EQ(FormatLanguageCode(66569), "10409");
}

// A stand-in for Windows Installer that records what it was asked and answers for the
// languages it was told are installed.
struct FakeInstaller {
    std::set<std::string> installed;
    std::vector<std::string> asked;

    LanguageQuery Query()
    {
        return [this](const LanguageCode& language, std::string& path) {
            asked.push_back(language.code);
            // What a real lookup may leave behind for a language that is not there.
            path = "stale " + language.code;
            if (!installed.count(language.code)) {
                return false;
            }
            path = "C:\\Runtime " + language.code + "\\MSACCESS.EXE";
            return true;
        };
    }
};

const std::vector<std::string> TableOrder = {"0000", "0409", "040C", "0401", "0004", "7C04", "0407",
                                             "040D", "0410", "0411", "0412", "0C0A", "041E"};

std::vector<std::string> WithFirst(const std::string& code)
{
    std::vector<std::string> order = {code};
    order.insert(order.end(), TableOrder.begin(), TableOrder.end());
    return order;
}

TEST(FindInLanguageOrder, AsksThePreferredLanguageFirstThenTheWholeTable)
{
    struct Case {
        int languageId;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {1036, WithFirst("040C")},
        {1033, WithFirst("0409")},
        {1054, WithFirst("041E")},
        {0, TableOrder},
        {-1, TableOrder},
        {-2147483647 - 1, TableOrder},
        {1043, TableOrder},   // 0413 names no row
        {66569, TableOrder},  // 10409 has five digits
    };
    const auto table = MakeLanguageTable();
    for (const Case& c : cases) {
        FakeInstaller installer;
        EXPECT_EQ(FindInLanguageOrder(c.languageId, *table, installer.Query()), "") << c.languageId;
        EXPECT_EQ(installer.asked, c.order) << c.languageId;
    }
}

TEST(FindInLanguageOrder, StopsAtTheFirstLanguageThatIsInstalled)
{
    struct Case {
        int languageId;
        std::set<std::string> installed;
        std::string found;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        // Only English and no -LANG: the "Default" variant is asked first.
        {0, {"0409"}, "0409", {"0000", "0409"}},
        {1033, {"0409"}, "0409", {"0409"}},
        // Two languages: -LANG chooses, the table order decides otherwise.
        {1036, {"0409", "040C"}, "040C", {"040C"}},
        {0, {"0409", "040C"}, "0409", {"0000", "0409"}},
        {1031, {"0409", "040C"}, "0409", {"0407", "0000", "0409"}},
        {0, {"041E"}, "041E", TableOrder},
    };
    const auto table = MakeLanguageTable();
    for (const Case& c : cases) {
        FakeInstaller installer;
        installer.installed = c.installed;
        EXPECT_EQ(FindInLanguageOrder(c.languageId, *table, installer.Query()), "C:\\Runtime " + c.found + "\\MSACCESS.EXE")
            << c.languageId;
        EXPECT_EQ(installer.asked, c.asked) << c.languageId;
    }
}

TEST(FindInLanguageOrder, CodesCompareExactly)
{
    // A table row written in lower case is not the same code as the formatted number.
    const LanguageTable table = {{"French", "040c"}};
    FakeInstaller installer;
    FindInLanguageOrder(1036, table, installer.Query());
    EXPECT_EQ(installer.asked, std::vector<std::string>{"040c"});
}

}  // namespace
