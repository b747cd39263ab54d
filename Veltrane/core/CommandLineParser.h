#pragma once

#include <string>

#include "core/CommandLineOptions.h"
#include "core/ILog.h"
#include "core/TextScanner.h"

// Reads the switches at the front of the launcher's command line. A malformed number or quoted
// value throws (from TextScanner::Expect); a switch that matches none is only logged.
class CommandLineParser {
public:
    explicit CommandLineParser(ILog& log) : log(log) {}

    bool Parse(const std::string& commandLine, CommandLineOptions& options);
    void HandleSwitch(const std::string& word, TextScanner& scanner, CommandLineOptions& options);

private:
    ILog& log;
};

std::string ReadNumberValue(TextScanner& scanner);
std::string ReadQuotedValue(TextScanner& scanner);

// The number at the start of a value: optional sign, then decimal digits; 0 when there is none.
// Values beyond the 32-bit range saturate at its ends.
int ParseLeadingInt(const std::string& value);
