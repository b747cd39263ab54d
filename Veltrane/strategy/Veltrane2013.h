/*
 * Access 2013 edition: it reports version 2013, Office version text "15.0" and folder "OFFICE15"
 * to the shared post-2007 steps.
 */
#pragma once

#include "strategy/VeltranePost2007.h"

// Access 2013 (Office 15).
class Veltrane2013 final : public VeltranePost2007 {
public:
    using VeltranePost2007::VeltranePost2007;

    int GetVersion() override { return 2013; }
    std::string Prepare(const FilePath& installDir) override;
    std::string GetOfficeVersion() override { return "15.0"; }
    std::string GetOfficeFolder() override { return "OFFICE15"; }
};
