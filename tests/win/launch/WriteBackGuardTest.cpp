// The road's write-back inside the process: once on every path, never twice, with strategies
// whose edition steps fail where a real one could.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <string>

#include "LaunchWorld.h"
#include "core/StringLog.h"
#include "strategy/Veltrane.h"

namespace {

const ValueName CurVer{HKEY_CLASSES_ROOT, "Access.Application\\CurVer", ""};
const ValueName LastAccessInstall{HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Office\\Common", "LastAccessInstall"};

enum class Failure { None, InPrepare, InAfterRestore };

// An edition that registers itself as 2007 does, and fails where it is told to.
class FailingEdition : public Veltrane {
public:
    FailingEdition(ILog* log, const CommandLineOptions* options, Failure failure)
        : Veltrane(log, nullptr, options), failure(failure)
    {
    }
    int GetVersion() override { return 2007; }
    std::string Prepare(const FilePath&) override
    {
        SetLastAccessInstall(12);
        SetCurVer("Access.Application.12");
        if (failure == Failure::InPrepare) {
            throw std::runtime_error("Prepare failed");
        }
        return "Access.Application.12";
    }
    void AfterRestore() override
    {
        ++afterRestoreRuns;
        if (failure == Failure::InAfterRestore) {
            throw std::runtime_error("AfterRestore failed");
        }
    }
    int afterRestoreRuns = 0;

private:
    Failure failure;
};

std::string PerformLaunchError(FailingEdition& strategy)
{
    try {
        strategy.PerformLaunch();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(WriteBackGuard, OnceOnEveryPathNeverTwice)
{
    LaunchWorld world(ShippedEdition());
    world.RegisterFullInstall(world.InstallStandIn("Full"));
    world.StandIn("STANDIN_ACCESS_LIFETIME_MS", "0");
    CommandLineOptions options;
    options.parsedCommandLine = "db.mdb";
    options.waitMs = 0;
    const struct {
        Failure failure;
        const char* curVerBefore;
        std::string error;
        const char* curVerAfter;  // the object library rule keeps 12 over 11
    } cases[] = {
        {Failure::None, "Access.Application.11", "", "Access.Application.12"},
        {Failure::InPrepare, "Access.Application.11", "Prepare failed", "Access.Application.11"},
        // The normal write-back has left CurVer as Prepare set it; the failure after it must not
        // write the captured values a second time.
        {Failure::InAfterRestore, "Access.Application.11", "AfterRestore failed", "Access.Application.12"},
        {Failure::InAfterRestore, "Access.Application.14", "AfterRestore failed", "Access.Application.14"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.curVerBefore) + " / " + (c.error.empty() ? "no failure" : c.error));
        WriteString(CurVer, c.curVerBefore);
        WriteDword(LastAccessInstall, 11);
        StringLog log;
        FailingEdition strategy(&log, &options, c.failure);
        EXPECT_EQ(PerformLaunchError(strategy), c.error);
        EXPECT_EQ(Describe(ReadRaw(CurVer)), std::string("REG_SZ \"") + c.curVerAfter + "\"");
        EXPECT_EQ(Describe(ReadRaw(LastAccessInstall)), "REG_DWORD 11");
        EXPECT_EQ(strategy.afterRestoreRuns, 1) << "the edition's own undo runs once, also after a failure";
        int writeBacks = 0;
        for (const std::string& line : log.Lines()) {
            writeBacks += line == "Restoring registry keys";
        }
        EXPECT_EQ(writeBacks, 1);
    }
}

}  // namespace
