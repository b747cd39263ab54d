#pragma once

#include <windows.h>

#include <functional>

#include "core/CommandLineOptions.h"
#include "core/ILog.h"

// What the worker thread hands to the launch: the run's edition, log, hidden window and options.
// A launch that has captured registry values sets restoreAfterFailure, so that the values are
// written back when the launch ends in an exception instead of reaching its own write-back.
struct LaunchContext {
    int version;
    ILog& log;
    HWND window;
    const CommandLineOptions& options;
    std::function<void()> restoreAfterFailure;
};

// The whole launch on the worker thread. On every path that returns normally it posts WM_CLOSE
// to the window as its last use of the context.
using LaunchFunction = std::function<void(LaunchContext&)>;

// The launch this build runs.
void DefaultLaunch(LaunchContext& context);
