/*
 * Sets up the registry for Access 2016 by running the shared steps in a fixed order, then returns
 * "Access.Application.16" as the ProgID to launch.
 */
#include "strategy/Veltrane2016.h"

std::string Veltrane2016::Prepare(const FilePath& installDir)
{
    SetLanguage();
    SetLastAccessInstall(16);
    EnsureObjectLibrary(installDir);
    SetCurVer("Access.Application.16");
    TrustDatabaseFolder();
    SetShownFirstRunOptIn();
    RepairClsidPaths(installDir);
    return "Access.Application.16";
}
