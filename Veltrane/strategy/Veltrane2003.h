#pragma once

#include <windows.h>

#include <optional>

#include "strategy/Veltrane.h"

// Access 2003 (Office 11). It lowers Access's macro security level for the run and puts the
// user's level back afterwards.
class Veltrane2003 final : public Veltrane {
public:
    using Veltrane::Veltrane;

    int GetVersion() override { return 2003; }
    std::string Prepare(const FilePath& installDir) override;
    // Writes the saved security level back, when Prepare got as far as saving it.
    void AfterRestore() override;

    void RegisterOfficeTypeLibrary();

private:
    // The level as Prepare found it (2 when it could not be read); empty until Prepare has
    // saved it, so a run that stops earlier never writes a level back.
    std::optional<DWORD> savedSecurityLevel;
};
