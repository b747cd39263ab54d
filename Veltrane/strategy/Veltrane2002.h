/*
 * The Access 2002 strategy. It keeps nothing outside the saved values, so AfterRestore is empty.
 */
#pragma once

#include "strategy/Veltrane.h"

// Access 2002 (Office XP, version 10).
class Veltrane2002 final : public Veltrane {
public:
    using Veltrane::Veltrane;

    int GetVersion() override { return 2002; }
    std::string Prepare(const FilePath& installDir) override;
    void AfterRestore() override {}

    void RegisterOfficeTypeLibrary();
};
