/*
 * Prepares Access 2010 like 2007, with version 14. It sets the first-run opt-in and skips the
 * Utility.accda and htmlfile steps.
 */
#include "strategy/Veltrane2010.h"

std::string Veltrane2010::Prepare(const FilePath& installDir)
{
    SetLanguage();
    SetLastAccessInstall(14);
    RegisterAceCore();
    EnsureObjectLibrary(installDir);
    SetCurVer("Access.Application.14");
    TrustDatabaseFolder();
    SetShownFirstRunOptIn();
    RepairClsidPaths(installDir);
    return "Access.Application.14";
}
