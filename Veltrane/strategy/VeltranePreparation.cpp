// The registry steps that every edition shares before Access starts: import-filter dialogs, DDE
// keys, the values captured for the write-back, the Access object library, CurVer, the last
// Access install, the HTML editor commands and the offer to repair registry permissions.
#include <windows.h>

#include <string>

#include "carrier/PermissionsProgram.h"
#include "core/StringUtilities.h"
#include "strategy/Veltrane.h"
#include "system/SpecialFolders.h"

namespace {

// Each of the four import filters gets ShowProgressDialog set to "No" under HKEY_CURRENT_USER.
const char* const GraphicsFilterKeys[] = {
    "Software\\Microsoft\\Shared Tools\\Graphics Filters\\Import\\GIF\\Options",
    "Software\\Microsoft\\Shared Tools\\Graphics Filters\\Import\\JPEG\\Options",
    "Software\\Microsoft\\Shared Tools\\Graphics Filters\\Import\\PICT\\Options",
    "Software\\Microsoft\\Shared Tools\\Graphics Filters\\Import\\TIFF\\Options",
};

// The DDE open keys of Access.Application.8 through .11; each one is removed together with its
// subtree.
const char* const DdeExecKeys[] = {
    "Access.Application.8\\shell\\open\\ddeexec",
    "Access.Application.9\\shell\\open\\ddeexec",
    "Access.Application.10\\shell\\open\\ddeexec",
    "Access.Application.11\\shell\\open\\ddeexec",
};

// Captured only for edition 2007, whose language values live under Office 12.0.
const char* const Office12LanguageKey = "Software\\Microsoft\\Office\\12.0\\Common\\LanguageResources";
const char* const Office12LanguageValues[] = {"UILanguage", "HelpLanguage", "FollowSystemUI"};

// Read for every edition: the object library keeps its 9.0 version key from Access 2000 on.
const char* const ObjectLibraryWin32Key = "TypeLib\\{4AFFC9A0-5F99-101B-AF4E-00AA003F0F07}\\9.0\\0\\win32";
// Read from HKEY_CLASSES_ROOT by GetCurVer, which VeltranePost2007::SetCurVer compares against the
// ProgID it just wrote.
const char* const CurVerKey = "Access.Application\\CurVer";

}  // namespace

void Veltrane::DisableGraphicsFilterProgress()
{
    for (const char* key : GraphicsFilterKeys) {
        registry.SetString(HKEY_CURRENT_USER, key, "ShowProgressDialog", "No", true);
    }
}

void Veltrane::DeleteDdeExecKeys()
{
    for (const char* key : DdeExecKeys) {
        registry.DeleteKeyTree(key);
    }
}

// Builds the list first (defaults, then the three Office 12 language values for 2007 only).
// CaptureAll then reads them all, so the language values must already be in the list.
void Veltrane::SaveDefaultRegistrySettings()
{
    log->Write("Saving default registry settings");
    AddDefaultRegistryValues(savedValues);
    if (GetVersion() == 2007) {
        for (const char* name : Office12LanguageValues) {
            savedValues.values.emplace_back(RegistryRoot::CurrentUser, Office12LanguageKey, name);
        }
    }
    savedValues.CaptureAll();
}

// Returns true only when the user answers yes and the permissions program runs. The message names
// the title twice.
bool Veltrane::OfferPermissionRepair()
{
    const std::string text = title + " has encountered an error writing to the registry.\n\n" + title +
                             " will not run properly until the registry permissions are reset.\n\n"
                             "Do you want to repair the registry permissions now?";
    // Only IDNO stops here. A failed MessageBoxA returns 0, which is not IDNO, so the repair goes
    // ahead.
    if (MessageBoxA(nullptr, text.c_str(), "Registry Error", MB_YESNO | MB_ICONWARNING) == IDNO) {
        log->Write(GetVersionString() + " - User declined repairing permissions.");
        return false;
    }
    // The program runs from the temporary folder. TempDirectory throws when Windows cannot give
    // that folder, and the exception leaves this method.
    PermissionsProgram program(TempDirectory());
    if (!program.RunAndWait(true)) {
        // Nothing ran (the elevation prompt was declined, say): saying the permissions were
        // repaired would send whoever reads the log looking in the wrong place.
        log->Write(GetVersionString() + " - The permissions program did not start; permissions were not repaired.");
        return false;
    }
    log->Write(GetVersionString() + " - Permissions have been repaired.");
    return true;
}

std::string Veltrane::GetRegisteredObjectLibraryPath()
{
    // Reads the default value of the 9.0\0\win32 subkey under HKEY_CLASSES_ROOT.
    return registry.GetString(HKEY_CLASSES_ROOT, ObjectLibraryWin32Key, "");
}

// Registers the type library only on a case-insensitive mismatch, then reads back once. True means
// the registered path matches olb afterwards.
bool Veltrane::CheckObjectLibrary(const FilePath& olb)
{
    const std::string wanted = olb.ToString();
    std::string registered = GetRegisteredObjectLibraryPath();
    log->Write(GetVersionString() + " - Current MsAcc.olb Path is: " + registered);
    if (IEquals(registered, wanted)) {
        log->Write(GetVersionString() + " - MsAcc.olb path is correct.");
        return true;
    }
    log->Write(GetVersionString() + " - Need to set MsAcc.olb Path to: " + wanted);
    registry.RegisterTypeLibrary(olb);
    registered = GetRegisteredObjectLibraryPath();
    if (IEquals(registered, wanted)) {
        log->Write(GetVersionString() + " - MsAcc.olb was successfully registered.");
        return true;
    }
    log->Write(GetVersionString() + " - Failed to register MsAcc.olb");
    return false;
}

bool Veltrane::EnsureObjectLibrary(const FilePath& installDir)
{
    const FilePath olb = installDir.Combine("\\MSACC.OLB");
    if (CheckObjectLibrary(olb)) {
        return true;
    }
    // On Windows 9x no repair is offered. Elsewhere, a declined or failed repair returns false
    // without a second check.
    if (osVersion.isWin9x || !OfferPermissionRepair()) {
        return false;
    }
    // A single retry after a successful repair; there is no further loop.
    const bool registered = CheckObjectLibrary(olb);
    if (!registered) {
        log->Write(GetVersionString() + " - Even after repairing permissions, MsAcc.olb could not be registered.");
    }
    return registered;
}

void Veltrane::SetLastAccessInstall(int officeMajorVersion)
{
    // Machine-wide DWORD, for example 15 for Access 2013 or 16 for Access 2016.
    registry.SetDword(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Office\\Common", "LastAccessInstall",
                      static_cast<DWORD>(officeMajorVersion));
}

std::string Veltrane::GetCurVer()
{
    return registry.GetString(HKEY_CLASSES_ROOT, CurVerKey, "");
}

void Veltrane::SetHtmlEditorCommands(const FilePath& installDir)
{
    // The editor path is always quoted, blanks or not. Print gets "<dir>\msohtmed.exe" /p %1 and
    // edit gets "<dir>\msohtmed.exe" %1.
    std::string editor = "\"";
    editor += installDir.ToString();
    editor += "\\msohtmed.exe\"";
    registry.SetString(HKEY_CLASSES_ROOT, "htmlfile\\shell\\print\\command", "", editor + " /p %1", false);
    registry.SetString(HKEY_CLASSES_ROOT, "htmlfile\\shell\\edit\\command", "", editor + " %1", false);
}
