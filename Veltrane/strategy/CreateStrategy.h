#pragma once

#include <windows.h>

#include <memory>

#include "core/CommandLineOptions.h"
#include "core/ILog.h"
#include "strategy/Veltrane.h"

// The launch strategy of an Access edition year (2002, 2003, 2007, 2010, 2013, 2016); empty for
// any other year. The log, window and options are the run's and are not owned.
std::shared_ptr<Veltrane> CreateStrategy(int year, ILog* log, HWND window, const CommandLineOptions* options);

std::shared_ptr<Veltrane> MakeVeltrane2002(ILog* log, HWND window, const CommandLineOptions* options);
std::shared_ptr<Veltrane> MakeVeltrane2003(ILog* log, HWND window, const CommandLineOptions* options);
std::shared_ptr<Veltrane> MakeVeltrane2007(ILog* log, HWND window, const CommandLineOptions* options);
std::shared_ptr<Veltrane> MakeVeltrane2010(ILog* log, HWND window, const CommandLineOptions* options);
std::shared_ptr<Veltrane> MakeVeltrane2013(ILog* log, HWND window, const CommandLineOptions* options);
std::shared_ptr<Veltrane> MakeVeltrane2016(ILog* log, HWND window, const CommandLineOptions* options);
