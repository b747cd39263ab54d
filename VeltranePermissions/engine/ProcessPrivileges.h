#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "win32/UniqueHandle.h"

// The privileges of this process's token as the engine switches them. The token is opened and
// each privilege's LUID looked up once per process; a privilege this object has switched on and
// not off since is not switched on again. The engine is the only one to switch them.
class ProcessPrivileges {
public:
    static ProcessPrivileges& Instance();

    // Switches all the named privileges on or off in one call. True only when the token holds
    // every one of them and the call succeeded.
    bool Set(std::initializer_list<const char*> names, bool on);

private:
    ProcessPrivileges() = default;
    bool Lookup(const char* name, LUID& luid);

    struct Known {
        std::string name;
        LUID luid;
        bool enabled;
    };
    KernelHandle token;
    std::vector<Known> known;
};
