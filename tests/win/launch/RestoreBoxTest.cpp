// -RESTORE asks the user, with a box, to close a running Access. Inside the process, so the box's
// owner window can be one that no longer exists: the box then cannot show at all.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <future>
#include <string>

#include "LaunchWorld.h"
#include "TestEdition.h"
#include "core/StringLog.h"
#include "strategy/Veltrane.h"
#include "win32/UniqueHandle.h"

namespace {

// The modes need no edition steps. (In this suite TestEdition(year) also names an edition to launch.)
using ModesOnlyEdition = class TestEdition;

// The handle of a window that was made and destroyed again.
HWND WindowThatIsGone()
{
    HWND window = CreateWindowA("STATIC", "gone", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(window, nullptr);
    DestroyWindow(window);
    return window;
}

// When the box cannot be shown, asking again can never succeed, however long Access runs: the
// mode must end (the values are already back), say why in the log, and not list the processes
// again and again in a busy loop.
TEST(RestoreBox, ABoxThatCannotShowEndsTheWaitForAccess)
{
    LaunchWorld world(ShippedEdition());
    const std::string standIn = world.InstallStandIn("Running");
    const KernelHandle access = LaunchWorld::StartStandInByItself(standIn);

    CommandLineOptions options;
    options.restore = true;
    StringLog log;
    ModesOnlyEdition strategy(&log, &options, 2007);
    strategy.window = WindowThatIsGone();
    auto restore = std::async(std::launch::async, [&] { strategy.Restore(); });
    // A bound only for the fault: the mode that ends does so at once.
    const bool ended = restore.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    // Lets a loop that would never end by itself go.
    LaunchWorld::EndStandIns();
    restore.get();

    EXPECT_TRUE(ended) << "-RESTORE kept waiting for Access with a box that cannot show";
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "-restore");
    EXPECT_EQ(log.Lines()[1],
              "Couldn't show the box that asks to close Access (error 1400); not waiting for Access to close.");
}

}  // namespace
