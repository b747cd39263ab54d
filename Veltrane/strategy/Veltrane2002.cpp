/*
 * Prepares Access 2002. It makes the Access folder's object library the registered one, points
 * CurVer at version 10, registers the Office 10 type library when it is missing, and sets Office
 * 10's DDE setting.
 */
#include "strategy/Veltrane2002.h"

#include "strategy/OfficeTypeLibrary.h"

namespace {
const char* const ProgId = "Access.Application.10";
}

std::string Veltrane2002::Prepare(const FilePath& installDir)
{
    EnsureObjectLibrary(installDir);
    SetCurVer(ProgId);
    RegisterOfficeTypeLibrary();
    // This runs after SetCurVer and compares the current .mdb default with the ProgID.
    SetIgnoreDdeRequests(registry, GetMdbDefault(), ProgId, "Software\\Microsoft\\Office\\10.0\\Access\\Settings");
    return ProgId;
}

void Veltrane2002::RegisterOfficeTypeLibrary()
{
    ::RegisterOfficeTypeLibrary(registry, {"TypeLib\\{2DF8D04C-5BFA-101B-BDE5-00AA0044DE52}\\2.2",
                                           "Microsoft Office 10.0 Object Library",
                                           "Microsoft Shared\\Office10\\mso.dll"});
}
