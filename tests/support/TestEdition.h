#pragma once

#include <optional>
#include <string>
#include <utility>

#include "strategy/Veltrane.h"

// The smallest edition: the base class's own steps, with the state they read and fill in view.
// Its title is "Sales Tracker" unless another is given; std::nullopt keeps the base class's own.
class TestEdition final : public Veltrane {
public:
    TestEdition(ILog* log, const CommandLineOptions* options, int year,
                std::optional<std::string> title = "Sales Tracker")
        : Veltrane(log, nullptr, options), year(year)
    {
        if (title) {
            this->title = std::move(*title);
        }
    }

    int GetVersion() override { return year; }
    std::string Prepare(const FilePath&) override { return ""; }
    void AfterRestore() override {}

    using Veltrane::accessCommandLine;
    using Veltrane::curVerAfter;
    using Veltrane::curVerBefore;
    using Veltrane::launcher;
    using Veltrane::log;
    using Veltrane::options;
    using Veltrane::osVersion;
    using Veltrane::ReadCommandLineAndTitle;
    using Veltrane::savedValues;
    using Veltrane::title;
    using Veltrane::window;

private:
    int year;
};
