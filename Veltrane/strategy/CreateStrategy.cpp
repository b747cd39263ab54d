/*
 * Maps an Access edition year to a new strategy object for that edition, returned as a shared
 * pointer to the Veltrane base. CreateStrategy switches over exactly 2002, 2003, 2007, 2010, 2013
 * and 2016. Each Make function only forwards the log, window and options to its edition's
 * constructor. These functions are also declared in the header, so an edition can be built
 * directly without the year switch.
 */
#include "strategy/CreateStrategy.h"

#include "strategy/Veltrane2002.h"
#include "strategy/Veltrane2003.h"
#include "strategy/Veltrane2007.h"
#include "strategy/Veltrane2010.h"
#include "strategy/Veltrane2013.h"
#include "strategy/Veltrane2016.h"

std::shared_ptr<Veltrane> CreateStrategy(int year, ILog* log, HWND window, const CommandLineOptions* options)
{
    switch (year) {
    case 2002:
        return MakeVeltrane2002(log, window, options);
    case 2003:
        return MakeVeltrane2003(log, window, options);
    case 2007:
        return MakeVeltrane2007(log, window, options);
    case 2010:
        return MakeVeltrane2010(log, window, options);
    case 2013:
        return MakeVeltrane2013(log, window, options);
    case 2016:
        return MakeVeltrane2016(log, window, options);
    // Any other year, such as 2005, gives an empty pointer, which the caller must check before
    // use.
    default:
        return nullptr;
    }
}

// A new edition needs both a case in the switch and a Make function like this one.
std::shared_ptr<Veltrane> MakeVeltrane2002(ILog* log, HWND window, const CommandLineOptions* options)
{
    return std::make_shared<Veltrane2002>(log, window, options);
}

std::shared_ptr<Veltrane> MakeVeltrane2003(ILog* log, HWND window, const CommandLineOptions* options)
{
    return std::make_shared<Veltrane2003>(log, window, options);
}

std::shared_ptr<Veltrane> MakeVeltrane2007(ILog* log, HWND window, const CommandLineOptions* options)
{
    return std::make_shared<Veltrane2007>(log, window, options);
}

std::shared_ptr<Veltrane> MakeVeltrane2010(ILog* log, HWND window, const CommandLineOptions* options)
{
    return std::make_shared<Veltrane2010>(log, window, options);
}

std::shared_ptr<Veltrane> MakeVeltrane2013(ILog* log, HWND window, const CommandLineOptions* options)
{
    return std::make_shared<Veltrane2013>(log, window, options);
}

std::shared_ptr<Veltrane> MakeVeltrane2016(ILog* log, HWND window, const CommandLineOptions* options)
{
    return std::make_shared<Veltrane2016>(log, window, options);
}
