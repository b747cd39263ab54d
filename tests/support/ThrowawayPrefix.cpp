/*
 * Refuses to run unless the prefix marked by tools/wine-run is the very one Wine is running in; an
 * unset mark always fails.
 */
#include "ThrowawayPrefix.h"

#include <stdexcept>
#include <string>

#include "TestEnvironment.h"

void RequireThrowawayPrefix()
{
    const std::string marked = EnvironmentText("VELTRANE_THROWAWAY_PREFIX");
    const std::string running = EnvironmentText("WINEPREFIX");
    if (marked.empty() || marked != running) {
        throw std::runtime_error("this test changes registry keys it does not own and runs only in a Wine prefix "
                                 "made for it by tools/wine-run (VELTRANE_THROWAWAY_PREFIX='" +
                                 marked + "', WINEPREFIX='" + running + "')");
    }
}
