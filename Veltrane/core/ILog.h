#pragma once

#include <string>

// Where a run's report lines go. Lines carry no line end, time stamp or level.
class ILog {
public:
    virtual ~ILog() = default;

    // Whether lines are recorded: callers that assemble a line from several pieces may skip
    // the work when this is false.
    virtual bool IsEnabled() const = 0;

    // Writes one whole line; true when the line's text was written.
    virtual bool Write(const std::string& line) = 0;
};
