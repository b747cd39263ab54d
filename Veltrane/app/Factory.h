#pragma once

#include <memory>

#include "core/CommandLineOptions.h"
#include "core/ILog.h"

// Owns the run's one log sink: a TextLog with -LOGGING, a NullLog otherwise.
class Factory {
public:
    virtual ~Factory() = default;

    // Makes the log on the first call and keeps it; the Factory stays its owner.
    ILog& GetLog(const CommandLineOptions& options);

private:
    std::unique_ptr<ILog> log;
};
