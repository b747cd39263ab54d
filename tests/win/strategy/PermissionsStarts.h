#pragma once

#include <string>
#include <vector>

#include "ScopedEnvironmentVariable.h"

// While it lives, the stand-in permissions program (carried as resource 133) writes down each of
// its starts; Starts() gives the command line of each.
class PermissionsStarts {
public:
    PermissionsStarts();
    ~PermissionsStarts();
    PermissionsStarts(const PermissionsStarts&) = delete;
    PermissionsStarts& operator=(const PermissionsStarts&) = delete;

    std::vector<std::string> Starts() const;

private:
    std::string file;
    ScopedEnvironmentVariable record;
};
