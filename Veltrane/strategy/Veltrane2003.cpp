/*
 * Prepares Access 2003 for Office 11: install marker, object library, CurVer, type library and
 * htmlfile commands. For the run it also drops the macro security level to 1, keeping the earlier
 * level so that AfterRestore can write it back.
 */
#include "strategy/Veltrane2003.h"

#include "strategy/OfficeTypeLibrary.h"

namespace {
const char* const ProgId = "Access.Application.11";
const char* const SecurityKey = "Software\\Microsoft\\Office\\11.0\\Access\\Security";
}  // namespace

std::string Veltrane2003::Prepare(const FilePath& installDir)
{
    SetLastAccessInstall(11);
    EnsureObjectLibrary(installDir);
    SetCurVer(ProgId);
    RegisterOfficeTypeLibrary();
    SetHtmlEditorCommands(installDir);

    LONG status = ERROR_SUCCESS;
    const DWORD level = registry.GetDword(SecurityKey, "Level", &status);
    // The level is saved before the write. A failed read saves 2, so once Prepare gets this far,
    // AfterRestore always writes a level.
    savedSecurityLevel = status == ERROR_SUCCESS ? level : 2;
    registry.SetDword(HKEY_CURRENT_USER, SecurityKey, "Level", 1);

    SetIgnoreDdeRequests(registry, GetMdbDefault(), ProgId, "Software\\Microsoft\\Office\\11.0\\Access\\Settings");
    return ProgId;
}

void Veltrane2003::AfterRestore()
{
    // This is empty when Prepare threw or returned before saving, and then the user's level is
    // left untouched.
    if (savedSecurityLevel) {
        registry.SetDword(HKEY_CURRENT_USER, SecurityKey, "Level", *savedSecurityLevel);
    }
}

void Veltrane2003::RegisterOfficeTypeLibrary()
{
    ::RegisterOfficeTypeLibrary(registry, {"TypeLib\\{2DF8D04C-5BFA-101B-BDE5-00AA0044DE52}\\2.3",
                                           "Microsoft Office 11.0 Object Library",
                                           "Microsoft Shared\\Office11\\mso.dll"});
}
