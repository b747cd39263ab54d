/*
 * Prepares Access 2007 in this order: language, install marker, ACE core, object library, CurVer
 * 12, trusted folders, htmlfile commands and CLSID paths.
 */
#include "strategy/Veltrane2007.h"

std::string Veltrane2007::Prepare(const FilePath& installDir)
{
    SetLanguage();
    SetLastAccessInstall(12);
    RegisterAceCore();
    EnsureObjectLibrary(installDir);
    SetCurVer("Access.Application.12");
    TrustDatabaseFolder();
    // The executable's folder is trusted only when Utility.accda is in it.
    if (installDir.Combine("Utility.accda").IsExistingFile()) {
        TrustExecutableFolder(installDir);
    }
    SetHtmlEditorCommands(installDir);
    RepairClsidPaths(installDir);
    return "Access.Application.12";
}
