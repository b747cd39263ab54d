/*
 * Base-class members shared by every edition: the constructor ties the registry helper and the
 * in-memory saved set to the run's log, and the defaults here apply unless an edition overrides
 * them.
 */
#include "strategy/Veltrane.h"

Veltrane::Veltrane(ILog* log, HWND window, const CommandLineOptions* options)
    : log(log), window(window), options(options), registry(*log), savedValues(false, *log)
{
}

Veltrane::~Veltrane() = default;

// LaunchAndWait waits for a window of this class.
std::string Veltrane::GetMainWindowClass()
{
    return "OMain";
}

void Veltrane::SetCurVer(const std::string& progId)
{
    registry.SetString(HKEY_CLASSES_ROOT, "Access.Application\\CurVer", "", progId, true);
}

std::string Veltrane::GetVersionString()
{
    return std::to_string(GetVersion());
}

std::string Veltrane::GetMdbDefault()
{
    return registry.GetString(HKEY_CLASSES_ROOT, ".mdb", "");
}
