#pragma once

#include <windows.h>

#include <string>

#include "core/ILog.h"
#include "win32/UniqueHandle.h"

// The -LOGGING log: appends one framed block per run to the log file on the user's desktop.
// Opened with read sharing only, so a second launcher running at the same time logs nothing.
// Without a file it stays enabled and silently writes nothing.
class TextLog final : public ILog {
public:
    TextLog();
    ~TextLog() override;
    TextLog(const TextLog&) = delete;
    TextLog& operator=(const TextLog&) = delete;

    bool IsEnabled() const override { return true; }
    bool Write(const std::string& line) override;

    const std::string& FileName() const { return fileName; }

private:
    bool WriteRaw(const std::string& text);

    std::string fileName;
    FileHandle file;
};
