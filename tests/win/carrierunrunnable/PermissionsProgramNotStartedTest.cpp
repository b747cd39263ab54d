#include <gtest/gtest.h>
#include <windows.h>

#include "DialogBoxCloser.h"
#include "TempFiles.h"
#include "carrier/PermissionsProgram.h"

// This test program carries a file that is no program as resource "BIN" 133, so the shell call
// starts nothing, as when the user declines the elevation prompt.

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
