// Any command either parses into a consistent request or is refused with a known code; the
// request's masks and object name can then be worked out without surprises.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "aclcore/AclArguments.h"
#include "aclcore/AclCommand.h"
#include "aclcore/AclCommandLine.h"
#include "aclcore/AclConstants.h"
#include "aclcore/RegistryObjectName.h"

namespace {

void Discard(const std::string&)
{
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The parser writes its messages to standard output; keep the fuzzer's own output readable.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        return 0;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string command(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> arguments = SplitAclCommand(command);
    AclCommand engine;
    engine.output = Discard;
    const int result = ParseAclCommandLine(&arguments, &engine);
    if (result != 0 && result != 1 && result != 3) {
        __builtin_trap();
    }
    if (result != 0) {
        return 0;
    }
    if ((engine.actions & ~(ActionAce | ActionClearDacl | ActionClearSacl)) != 0) {
        __builtin_trap();
    }
    if (engine.objectType != ObjectTypeNone && (engine.objectType != ObjectTypeRegistryKey || engine.objectName.empty())) {
        __builtin_trap();
    }
    if (static_cast<std::size_t>(engine.daclAceCount + engine.saclAceCount) != engine.aceList.size()) {
        __builtin_trap();
    }
    const int masks = engine.BuildAccessMasks();
    if (masks != 0 && masks != AclResult::InvalidPermission) {
        __builtin_trap();
    }
    if (masks == 0 && static_cast<std::size_t>(engine.daclAceCount + engine.saclAceCount) != engine.aceList.size()) {
        __builtin_trap();
    }
    const RegistryObjectName name = ParseRegistryObjectName(engine.objectName);
    if (ParseRegistryObjectName(name.normalName).normalName != name.normalName) {
        __builtin_trap();
    }
    return 0;
}
