/*
 * Builds the run's log once, choosing by options.logging, and returns that same instance
 * afterwards.
 */
#include "Factory.h"

#include "NullLog.h"
#include "TextLog.h"

ILog& Factory::GetLog(const CommandLineOptions& options)
{
    if (!log) {
        if (options.logging) {
            log = std::make_unique<TextLog>();
        } else {
            log = std::make_unique<NullLog>();
        }
    }
    return *log;
}
