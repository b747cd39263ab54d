#pragma once

#include <string>

#include "strategy/Veltrane.h"

// What Access 2007 and later editions share: the Office version and folder, a CurVer write that
// is read back and repaired, and the registration steps each edition's Prepare combines.
class VeltranePost2007 : public Veltrane {
public:
    using Veltrane::Veltrane;

    void AfterRestore() override {}
    // Writes CurVer, reads it back and, when it did not stick, offers the permission repair and
    // writes it once more after a repair.
    void SetCurVer(const std::string& progId) override;

    // Office's version text, such as "12.0".
    virtual std::string GetOfficeVersion() = 0;
    // Office's folder name, such as "OFFICE12".
    virtual std::string GetOfficeFolder() = 0;

    // Office's UI and help language from -LANG; nothing when -LANG was not given.
    void SetLanguage();
    // The Windows Installer component path of ACECORE.DLL in the Office shared folder.
    void RegisterAceCore();
    // Points the COM servers of Access's and ACE's classes at this edition's files, where their
    // keys exist.
    void RepairClsidPaths(const FilePath& installDir);
    // Makes the folder of the database on the command line a trusted location.
    void TrustDatabaseFolder();
    // Makes the Access folder a trusted location.
    void TrustExecutableFolder(const FilePath& installDir);
    // Marks Office's first-run opt-in as shown.
    void SetShownFirstRunOptIn();

protected:
    // The Office shared folder: Common Files\Microsoft Shared\<Office folder>.
    FilePath OfficeSharedFolder();
};
