#pragma once

#include "core/ILog.h"

// The log of a run without -LOGGING: every line is dropped.
class NullLog final : public ILog {
public:
    bool IsEnabled() const override { return false; }
    bool Write(const std::string&) override { return true; }
};
