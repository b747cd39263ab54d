/*
 * Checks how FilePath joins a folder and a name, adds a trailing separator, and splits off the
 * parent folder and the file name. Only "\" counts as a separator, so "/" is treated as an
 * ordinary character. Combine returns a new path and leaves the one it was called on unchanged, as
 * the second test shows.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/FilePath.h"

namespace {

struct JoinCase {
    const char* folder;
    const char* name;
    const char* joined;
};

class FilePathJoin : public ::testing::TestWithParam<JoinCase> {};

// The constructor and Combine must agree. Leading "\" characters of the name are dropped, and one
// "\" is added only when the folder does not already end in one. So "C:\a\\" plus "b" keeps both
// backslashes, and an empty folder gives "\name".
TEST_P(FilePathJoin, JoinsWithExactlyOneSeparator)
{
    const JoinCase& c = GetParam();
    EXPECT_EQ(FilePath(c.folder, c.name).ToString(), c.joined);
    EXPECT_EQ(FilePath(c.folder).Combine(c.name).ToString(), c.joined);
}

INSTANTIATE_TEST_SUITE_P(Cases, FilePathJoin,
                         ::testing::Values(JoinCase{"C:\\Program Files\\", "\\\\Office\\x.dll", "C:\\Program Files\\Office\\x.dll"},
                                           JoinCase{"C:\\Program Files", "Office", "C:\\Program Files\\Office"},
                                           JoinCase{"C:\\a\\\\", "b", "C:\\a\\\\b"},
                                           JoinCase{"", "name", "\\name"},
                                           JoinCase{"", "", "\\"},
                                           JoinCase{"C:\\a", "", "C:\\a\\"},
                                           JoinCase{"C:\\a", "\\\\\\", "C:\\a\\"},
                                           JoinCase{"C:\\a", "b\\", "C:\\a\\b\\"},
                                           JoinCase{"c:/x", "Y", "c:/x\\Y"}));

TEST(FilePath, CombineLeavesThePathUnchanged)
{
    const FilePath folder("C:\\Access");
    const FilePath file = folder.Combine("MSACCESS.EXE");
    EXPECT_EQ(folder.ToString(), "C:\\Access");
    EXPECT_EQ(file.ToString(), "C:\\Access\\MSACCESS.EXE");
}

// A "\" is added only when the last character is not already one. "/" does not count, so "C:\x/"
// gains a "\".
TEST(FilePath, EnsureTrailingSeparator)
{
    const struct {
        const char* before;
        const char* after;
    } cases[] = {{"", "\\"}, {"\\", "\\"}, {"C:", "C:\\"}, {"C:\\x\\", "C:\\x\\"}, {"C:\\x/", "C:\\x/\\"}};
    for (const auto& c : cases) {
        FilePath path{std::string(c.before)};
        path.EnsureTrailingSeparator();
        EXPECT_EQ(path.ToString(), c.after) << c.before;
    }
}

// The path is cut at its last "\". With none, both parts return the whole path, as "MSACCESS.EXE"
// and "C:/a/b" show. "C:\" gives the parent "C:" and an empty name.
TEST(FilePath, ParentAndFileName)
{
    const struct {
        const char* path;
        const char* parent;
        const char* fileName;
    } cases[] = {
        {"C:\\Office12\\MSACCESS.EXE", "C:\\Office12", "MSACCESS.EXE"},
        {"MSACCESS.EXE", "MSACCESS.EXE", "MSACCESS.EXE"},
        {"C:\\Office12\\", "C:\\Office12", ""},
        {"\\\\server\\share\\db.mdb", "\\\\server\\share", "db.mdb"},
        {"C:\\", "C:", ""},
        {"", "", ""},
        {"C:/a/b", "C:/a/b", "C:/a/b"},
    };
    for (const auto& c : cases) {
        const FilePath path{std::string(c.path)};
        EXPECT_EQ(path.ParentDirectory(), c.parent) << c.path;
        EXPECT_EQ(path.FileNamePart(), c.fileName) << c.path;
    }
}

TEST(FilePath, KeepsLetterCase)
{
    EXPECT_EQ(FilePath("C:\\Mixed\\Case", "File.MDB").ToString(), "C:\\Mixed\\Case\\File.MDB");
}

}  // namespace
