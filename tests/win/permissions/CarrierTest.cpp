// The launcher's carrier with the real program inside: written out, run, and gone again.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "KeySecurity.h"
#include "TempFiles.h"
#include "ThrowawayPrefix.h"
#include "carrier/PermissionsProgram.h"

namespace {

TEST(Carrier, RunsTheRealProgramWhichRepairsTheKeysAndLeavesNothing)
{
    RequireThrowawayPrefix();
    const std::string key = "SOFTWARE\\Classes\\Access.Application";
    // Each pass plants the broken descriptor again, so the run with progress shown repairs a key
    // as broken as the first.
    for (const bool showProgress : {false, true}) {
        PlantKey(HKEY_LOCAL_MACHINE, key, "O:BAG:SYD:(A;;KA;;;BA)(D;;KR;;;AN)(A;CIID;KR;;;SY)S:(AU;SA;KA;;;WD)");
        const auto before = FolderEntries(TempFolder());
        {
            // The scope ends the program object before the folder is listed again.
            PermissionsProgram program(TempFolder());
            EXPECT_TRUE(program.RunAndWait(showProgress));
            EXPECT_FALSE(program.Exists());
        }
        EXPECT_EQ(FolderEntries(TempFolder()), before);
        // Explicit allow, deny and audit entries are gone; Users get full control inherited by
        // subkeys, and the inherited SYSTEM read entry stays.
        EXPECT_EQ(KeySddl(HKEY_LOCAL_MACHINE, key), "O:BAG:SYD:(A;CI;KA;;;BU)(A;CIID;KR;;;SY)S:");
    }
}

}  // namespace
