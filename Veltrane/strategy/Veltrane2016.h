/*
 * Access 2016 edition: it reports version 2016, Office version text "16.0" and folder "OFFICE16"
 * to the shared post-2007 steps.
 */
#pragma once

#include "strategy/VeltranePost2007.h"

// Access 2016 (Office 16).
class Veltrane2016 final : public VeltranePost2007 {
public:
    using VeltranePost2007::VeltranePost2007;

    int GetVersion() override { return 2016; }
    std::string Prepare(const FilePath& installDir) override;
    std::string GetOfficeVersion() override { return "16.0"; }
    std::string GetOfficeFolder() override { return "OFFICE16"; }
};
