/*
 * The Access 2007 strategy on the shared post-2007 base. It supplies year 2007, Office version
 * "12.0" and Office folder "OFFICE12".
 */
#pragma once

#include "strategy/VeltranePost2007.h"

// Access 2007 (Office 12).
class Veltrane2007 final : public VeltranePost2007 {
public:
    using VeltranePost2007::VeltranePost2007;

    int GetVersion() override { return 2007; }
    std::string Prepare(const FilePath& installDir) override;
    std::string GetOfficeVersion() override { return "12.0"; }
    std::string GetOfficeFolder() override { return "OFFICE12"; }
};
