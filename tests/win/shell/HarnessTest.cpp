#include <gtest/gtest.h>
#include <windows.h>

#include <shlobj.h>

#include <string>

// The harness itself: each run gets a private prefix with a real desktop folder.
TEST(Harness, DesktopIsARealFolderInsideThePrefix)
{
    char desktop[MAX_PATH] = {};
    ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, desktop, CSIDL_DESKTOPDIRECTORY, FALSE));
    const DWORD attributes = GetFileAttributesA(desktop);
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(std::string(desktop).rfind("C:\\", 0), 0u) << desktop;
}
