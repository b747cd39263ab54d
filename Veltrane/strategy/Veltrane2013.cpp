/*
 * Sets up the registry for Access 2013 by running the shared steps in a fixed order, then returns
 * "Access.Application.15" as the ProgID to launch.
 */
#include "strategy/Veltrane2013.h"

std::string Veltrane2013::Prepare(const FilePath& installDir)
{
    SetLanguage();
    SetLastAccessInstall(15);
    EnsureObjectLibrary(installDir);
    SetCurVer("Access.Application.15");
    TrustDatabaseFolder();
    SetShownFirstRunOptIn();
    RepairClsidPaths(installDir);
    return "Access.Application.15";
}
