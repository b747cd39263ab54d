#pragma once

#include <string>
#include <vector>

#include "core/ILog.h"

// A log that keeps every line handed to it while saying it is switched off, as a run without
// -LOGGING does: only the lines that are written without asking IsEnabled show up.
class DisabledRecordingLog final : public ILog {
public:
    bool IsEnabled() const override { return false; }
    bool Write(const std::string& line) override
    {
        lines.push_back(line);
        return true;
    }
    const std::vector<std::string>& Lines() const { return lines; }

private:
    std::vector<std::string> lines;
};
