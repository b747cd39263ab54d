/*
 * Builds a fresh engine for each command and stores the executable's module handle in it. The
 * engine runs only when ParseAclCommandLine returns 0; any other parser code is returned as it is.
 */
#include "engine/RunAclCommand.h"

#include <cstdio>
#include <memory>

#include "aclcore/AclArguments.h"
#include "aclcore/AclCommandLine.h"
#include "aclcore/AclConstants.h"
#include "engine/CAclEngine.h"

int RunAclCommand(const std::string& command)
{
    auto engine = std::make_unique<CAclEngine>();
    engine->resourceModule = GetModuleHandleA(nullptr);
    // A missing module handle or command line prints a message and returns Internal before any
    // parsing.
    if (engine->resourceModule == nullptr || GetCommandLineA() == nullptr) {
        std::fputs("AclEngine: the initialisation of the program failed.\n", stdout);
        std::fflush(stdout);
        return AclResult::Internal;
    }
    const std::vector<std::string> arguments = SplitAclCommand(command);
    int result = ParseAclCommandLine(&arguments, engine.get());
    if (result == 0) {
        result = engine->Run();
    }
    return result;
}
