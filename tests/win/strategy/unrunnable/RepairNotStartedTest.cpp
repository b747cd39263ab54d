#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "BoxAnswerer.h"
#include "PrefixState.h"
#include "TempFiles.h"
#include "RecordingLog.h"
#include "strategy/CreateStrategy.h"

// This program carries, as the permissions program, a file that is no program: an accepted
// repair starts nothing, and the log must not say that the permissions were repaired.

TEST(RepairOffer, AProgramThatDidNotStartIsNotReportedAsARepair)
{
    const std::string folder = "C:\\Program Files\\Veltrane Access";
    DeleteTree(HKEY_CLASSES_ROOT, ObjectLibraryKey);
    RemoveFile(folder + "\\MSACC.OLB");
    RecordingLog log(RecordingLog::Off);
    const CommandLineOptions options;
    const auto strategy = CreateStrategy(2010, &log, nullptr, &options);
    std::vector<MessageBoxRecord> boxes;
    {
        const BoxAnswerer answerer(BoxAnswer::Yes);
        EXPECT_FALSE(strategy->EnsureObjectLibrary(FilePath(folder)));
        EXPECT_FALSE(strategy->OfferPermissionRepair());
        boxes = answerer.Boxes();
    }
    // Windows may add a box of its own about the file it could not start.
    int repairBoxes = 0;
    for (const MessageBoxRecord& box : boxes) {
        repairBoxes += box.caption == "Registry Error";
    }
    EXPECT_EQ(repairBoxes, 2);
    const std::string olb = folder + "\\MSACC.OLB";
    const std::string notStarted = "2010 - The permissions program did not start; permissions were not repaired.";
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"2010 - Current MsAcc.olb Path is: ",
                                                     "2010 - Need to set MsAcc.olb Path to: " + olb,
                                                     "Registering dll:" + olb, "2010 - Failed to register MsAcc.olb",
                                                     notStarted, notStarted}));
}
