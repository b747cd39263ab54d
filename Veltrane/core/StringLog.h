#pragma once

#include <string>
#include <vector>

#include "core/ILog.h"

// Holds lines in memory while it is not yet known which log the run gets.
class StringLog final : public ILog {
public:
    bool IsEnabled() const override { return true; }
    bool Write(const std::string& line) override
    {
        lines.push_back(line);
        return true;
    }

    const std::vector<std::string>& Lines() const { return lines; }

private:
    std::vector<std::string> lines;
};
