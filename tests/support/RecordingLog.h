#pragma once

#include <string>
#include <vector>

#include "core/ILog.h"

// Keeps every line handed to Write and answers IsEnabled as told. Switched off it stands for a
// run without -LOGGING: only the lines that are written without asking IsEnabled show up.
class RecordingLog final : public ILog {
public:
    enum Switch { Off, On };

    explicit RecordingLog(Switch state) : enabled(state == On) {}

    bool IsEnabled() const override { return enabled; }
    bool Write(const std::string& line) override
    {
        lines.push_back(line);
        return true;
    }
    const std::vector<std::string>& Lines() const { return lines; }

private:
    bool enabled;
    std::vector<std::string> lines;
};
