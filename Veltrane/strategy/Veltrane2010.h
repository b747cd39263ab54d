/*
 * The Access 2010 strategy on the shared post-2007 base. It supplies year 2010, Office version
 * "14.0" and Office folder "OFFICE14".
 */
#pragma once

#include "strategy/VeltranePost2007.h"

// Access 2010 (Office 14).
class Veltrane2010 final : public VeltranePost2007 {
public:
    using VeltranePost2007::VeltranePost2007;

    int GetVersion() override { return 2010; }
    std::string Prepare(const FilePath& installDir) override;
    std::string GetOfficeVersion() override { return "14.0"; }
    std::string GetOfficeFolder() override { return "OFFICE14"; }
};
