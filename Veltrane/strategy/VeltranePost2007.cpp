/*
 * Implements the registry steps that Access editions from 2007 on combine in their Prepare:
 * language resources, a CurVer write that is read back, COM server paths, trusted locations and
 * the first-run flag. Each edition's GetOfficeVersion and GetOfficeFolder supply the Office key
 * part and shared folder name, so one body serves all of them. A table of CLSID subkeys records,
 * for each, which folder and file its default value points at. RepairClsidPaths rewrites those
 * values from the install folder it is given. In this file, only SetCurVer offers the permission
 * repair, and only when its write does not read back.
 */
#include "strategy/VeltranePost2007.h"

#include "core/DatabasePath.h"
#include "core/StringUtilities.h"
#include "system/SpecialFolders.h"
#include "trust/TrustedLocations.h"

namespace {

// Which folder a row's file is in: the install folder passed to RepairClsidPaths (Access) or
// Common Files\Microsoft Shared\<Office folder> (OfficeShared).
enum class ServerFolder { Access, OfficeShared };

// One registry value to rewrite: the default value of key becomes the folder joined with fileName,
// followed by suffix.
struct ComServerPath {
    const char* key;  // below HKEY_LOCAL_MACHINE
    ServerFolder folder;
    const char* fileName;
    // Appended after the path and any quotes. For example, ", 101" on the ToolboxBitmap32 row
    // gives "...\MSRTEDIT.DLL, 101".
    const char* suffix;
    // Windows runs a local server's value as a command line: an unquoted path with a blank in it
    // would let a program at a shorter prefix of the path ("C:\Program.exe") start instead.
    bool isCommandLine;
};

// Rows are written in this order, and several CLSIDs share one file. Of all the rows, only the
// final LocalServer32 row is marked as a command line.
const ComServerPath ComServerPaths[] = {
    {"SOFTWARE\\Classes\\CLSID\\{252BFDA2-4B21-4872-ABA3-043945949BF8}\\InprocServer32", ServerFolder::Access, "STSLIST.DLL", "", false},
    {"SOFTWARE\\Classes\\CLSID\\{3B83A43E-3F73-4A35-BC00-E5726F517DBF}\\InprocServer32", ServerFolder::Access, "STSLIST.DLL", "", false},
    {"SOFTWARE\\Classes\\CLSID\\{65BCBEE4-7728-41A0-97BE-14E1CAE36AAE}\\InprocServer32", ServerFolder::Access, "STSLIST.DLL", "", false},
    {"SOFTWARE\\Classes\\CLSID\\{2F7FC18E-292B-11D2-A795-DFAA798E9148}\\InprocServer32", ServerFolder::Access, "MSRTEDIT.DLL", "", false},
    {"SOFTWARE\\Classes\\CLSID\\{2F7FC18E-292B-11D2-A795-DFAA798E9148}\\ToolboxBitmap32", ServerFolder::Access, "MSRTEDIT.DLL", ", 101", false},
    {"SOFTWARE\\Classes\\CLSID\\{3BE786A0-0366-4F5C-9434-25CF162E475E}\\InprocServer32", ServerFolder::OfficeShared, "ACEOLEDB.DLL", "", false},
    {"SOFTWARE\\Classes\\CLSID\\{3BE786A0-0366-4F5C-9434-25CF162E475F}\\InprocServer32", ServerFolder::OfficeShared, "ACEOLEDB.DLL", "", false},
    {"SOFTWARE\\Classes\\CLSID\\{42042206-2D85-11D3-8CFF-005004838597}\\InprocServer32", ServerFolder::Access, "msohevi.DLL", "", false},
    {"SOFTWARE\\Classes\\CLSID\\{367E582C-F71C-4BF9-AA1B-9F62B793E9C5}\\InprocServer32", ServerFolder::OfficeShared, "ACEDAO.DLL", "", false},
    {"SOFTWARE\\Classes\\CLSID\\{6F3DD387-5AF2-492B-BDE2-30FF2F451241}\\InprocServer32", ServerFolder::OfficeShared, "ACEDAO.DLL", "", false},
    {"SOFTWARE\\Classes\\CLSID\\{805B7F91-C9CF-4EDF-ACA6-775664FDFB3E}\\InprocServer32", ServerFolder::OfficeShared, "ACEDAO.DLL", "", false},
    {"SOFTWARE\\Classes\\CLSID\\{8D4F994C-EBBE-4F8D-BA4B-AE20CD36E72D}\\InprocServer32", ServerFolder::OfficeShared, "ACEDAO.DLL", "", false},
    {"SOFTWARE\\Classes\\CLSID\\{97A2762C-403C-4953-A121-7A75ABCE4373}\\InprocServer32", ServerFolder::OfficeShared, "ACEDAO.DLL", "", false},
    {"SOFTWARE\\Classes\\CLSID\\{A1EB89D6-0A9C-4575-A0AE-654A990A454C}\\InprocServer32", ServerFolder::OfficeShared, "ACEDAO.DLL", "", false},
    {"SOFTWARE\\Classes\\CLSID\\{CD7791B9-43FD-42C5-AE42-8DD2811F0419}\\InprocServer32", ServerFolder::OfficeShared, "ACEDAO.DLL", "", false},
    {"SOFTWARE\\Classes\\CLSID\\{D0B22D03-D05D-4C6D-8AB7-9392E84A87B9}\\InprocServer32", ServerFolder::OfficeShared, "ACEDAO.DLL", "", false},
    {"SOFTWARE\\Classes\\CLSID\\{D5EC4D34-77DA-4F7A-B8C4-8A910C1C1CFE}\\InprocServer32", ServerFolder::OfficeShared, "ACEDAO.DLL", "", false},
    {"SOFTWARE\\Classes\\CLSID\\{73A4C9C1-D68D-11D0-98BF-00A0C90DC8D9}\\LocalServer32", ServerFolder::Access, "MSACCESS.EXE", "", true},
};

// The ACECORE.DLL path is written under this component key as data of the value named by
// AceCoreProductValue.
const char* const AceCoreComponentKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\Components\\"
    "87FA5D886C9174D44BCEB5FA380DE229";
const char* const AceCoreProductValue = "00004102110000000000000000F01FEC";

// Quotes only when a blank occurs: C:\Program Files\X\MSACCESS.EXE is wrapped in double quotes,
// while C:\Office\MSACCESS.EXE is returned unchanged.
std::string QuotedWhenItHasBlanks(const std::string& path)
{
    return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
}

}  // namespace

void VeltranePost2007::SetCurVer(const std::string& progId)
{
    // The base write comes first; the read-back below decides whether any repair is needed.
    Veltrane::SetCurVer(progId);
    // The comparison ignores case, so a read-back that differs only in letter case counts as
    // written.
    if (IEquals(GetCurVer(), progId)) {
        return;
    }
    // The write is tried once more only when the user accepts and the permissions program started;
    // that second write is not read back.
    if (OfferPermissionRepair()) {
        Veltrane::SetCurVer(progId);
    }
}

void VeltranePost2007::SetLanguage()
{
    const int language = options->languageId;
    // A language id of 0 writes nothing, leaving Office's existing language values untouched.
    if (language == 0) {
        return;
    }
    log->Write(GetVersionString() + " - LangCode set to: " + std::to_string(language));
    // For Office "16.0" this is Software\Microsoft\Office\16.0\Common\LanguageResources below
    // HKEY_CURRENT_USER; the same id goes to both UI and help.
    const std::string key = "Software\\Microsoft\\Office\\" + GetOfficeVersion() + "\\Common\\LanguageResources";
    registry.SetDword(HKEY_CURRENT_USER, key, "UILanguage", static_cast<DWORD>(language));
    registry.SetDword(HKEY_CURRENT_USER, key, "HelpLanguage", static_cast<DWORD>(language));
    registry.SetString(HKEY_CURRENT_USER, key, "FollowSystemUI", "Off", true);
}

void VeltranePost2007::RegisterAceCore()
{
    // For example, Common Files\Microsoft Shared\OFFICE16\ACECORE.DLL. This is the same folder
    // that OfficeSharedFolder builds.
    const FilePath path(CommonFilesFolder(), "Microsoft Shared\\" + GetOfficeFolder() + "\\ACECORE.DLL");
    registry.SetString(HKEY_LOCAL_MACHINE, AceCoreComponentKey, AceCoreProductValue, path.ToString(), true);
}

void VeltranePost2007::RepairClsidPaths(const FilePath& installDir)
{
    // Computed once before the loop, since every OfficeShared row uses the same folder.
    const FilePath sharedFolder = OfficeSharedFolder();
    for (const ComServerPath& row : ComServerPaths) {
        const FilePath& folder = row.folder == ServerFolder::Access ? installDir : sharedFolder;
        std::string value = folder.Combine(row.fileName).ToString();
        if (row.isCommandLine) {
            value = QuotedWhenItHasBlanks(value);
        }
        // The empty value name addresses the key's default value.
        registry.SetString(HKEY_LOCAL_MACHINE, row.key, "", value + row.suffix, false);
    }
}

void VeltranePost2007::TrustDatabaseFolder()
{
    // The database is picked out of the parsed command line; its parent folder is what gets
    // trusted.
    const FilePath database(ExtractDatabasePath(options->GetParsedCommandLine()));
    const std::string folder = database.ParentDirectory();
    // A bare file name has no folder of its own: trusting the name as if it were a folder would
    // make a location of whatever folder that name happens to resolve against.
    if (folder.empty() || folder == database.ToString()) {
        return;
    }
    log->Write(GetVersionString() + " - Making sure that: " + folder + " is a trusted folder");
    // A TrustedLocations object is built for this one call. options->subfolders decides
    // AllowSubfolders, and GetVersion selects the edition's locations key.
    TrustedLocations(*log).SetTrustedFolderLocation(folder, options->subfolders, GetVersion());
}

void VeltranePost2007::TrustExecutableFolder(const FilePath& installDir)
{
    log->Write(GetVersionString() + " - Making sure that executable dir: " + installDir.ToString() +
               " is a trusted folder");
    // The install folder is trusted with the same subfolder choice as the database folder.
    TrustedLocations(*log).SetTrustedFolderLocation(installDir.ToString(), options->subfolders, GetVersion());
}

void VeltranePost2007::SetShownFirstRunOptIn()
{
    // Per user and per Office version: a DWORD of 1 under ...\<Office version>\Common\General.
    registry.SetDword(HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\" + GetOfficeVersion() + "\\Common\\General",
                      "ShownFirstRunOptIn", 1);
}

FilePath VeltranePost2007::OfficeSharedFolder()
{
    // For "OFFICE16" this gives <Common Files>\Microsoft Shared\OFFICE16.
    return FilePath(CommonFilesFolder(), "Microsoft Shared\\" + GetOfficeFolder());
}
