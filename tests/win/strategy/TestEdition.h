#pragma once

#include <string>
#include <utility>

#include "strategy/Veltrane.h"

// The base class's own steps, with the state they read and fill in view.
class TestEdition final : public Veltrane {
public:
    TestEdition(ILog* log, const CommandLineOptions* options, int year, std::string title = "Sales Tracker")
        : Veltrane(log, nullptr, options), year(year)
    {
        this->title = std::move(title);
    }

    int GetVersion() override { return year; }
    std::string Prepare(const FilePath&) override { return ""; }
    void AfterRestore() override {}

    using Veltrane::accessCommandLine;
    using Veltrane::osVersion;
    using Veltrane::ReadCommandLineAndTitle;
    using Veltrane::savedValues;
    using Veltrane::title;

private:
    int year;
};
