#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "DialogBoxCloser.h"
#include "carrier/PermissionsProgram.h"

// This test program carries a file that is no program as resource "BIN" 133, so the shell call
// starts nothing, as when the user declines the elevation prompt.

namespace {

std::string TempFolder()
{
    char buffer[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(sizeof buffer, buffer);
    return std::string(buffer, length);
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> entries;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            entries.emplace_back(found.cFileName);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    return entries;
}

}  // namespace

TEST(PermissionsProgram, ReportsThatTheShellStartedNothingAndStillCleansUp)
{
    const auto before = FolderEntries(TempFolder());
    {
        // Wine's shell reports the bad program in a message box of our own process.
        DialogBoxCloser boxes;
        PermissionsProgram program(TempFolder());
        EXPECT_FALSE(program.RunAndWait(false));
        EXPECT_FALSE(program.Exists());
        // The shell is left free to tell the user why nothing ran: the carrier asks for no quiet.
        EXPECT_GT(boxes.Closed(), 0);
    }
    EXPECT_EQ(FolderEntries(TempFolder()), before);
}
