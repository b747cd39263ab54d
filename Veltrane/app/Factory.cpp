/*
 * Makes the log on the first call from options.logging; later calls return it, ignoring options.
 */
#include "app/Factory.h"

#include "core/NullLog.h"
#include "app/TextLog.h"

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
