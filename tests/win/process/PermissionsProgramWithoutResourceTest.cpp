/*
 * Checks that a PermissionsProgram with no resource in this binary says it does not exist, and
 * throws the same runtime_error from both Extract and RunAndWait. It must also leave the temporary
 * folder as it found it, even after the object is gone.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <string>

#include "carrier/PermissionsProgram.h"
#include "ProcessTestSupport.h"

// This test program carries no permissions program, like a launcher built before it existed.
TEST(PermissionsProgram, ABuildWithoutTheProgramSaysSoAndLeavesNothing)
{
    const auto before = FolderEntries(TempFolder());
    {
        PermissionsProgram program(TempFolder());
        EXPECT_FALSE(program.Exists());
        for (int call = 0; call < 2; ++call) {
            try {
                // Call 0 tries Extract and call 1 tries RunAndWait; the cast to void gives both
                // arms of ?: the same type.
                call == 0 ? program.Extract() : static_cast<void>(program.RunAndWait(true));
                ADD_FAILURE() << "no exception";
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "Couldn't read resource data for VeltranePermissions.");
            }
        }
        EXPECT_FALSE(program.Exists());
        EXPECT_EQ(program.Path(), "");
    }
    // Compared after the object's scope has closed, so its destruction must leave nothing behind
    // either.
    EXPECT_EQ(FolderEntries(TempFolder()), before);
}
