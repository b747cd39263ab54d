#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "RegistrySnapshot.h"

// The prefix state the edition tests start from, and what they compare against.

// Where the tests "install" Access: a folder with a blank in its name.
extern const char* const InstallDir;
// The common program files folder, as Windows gives it.
std::string CommonFiles();

// Makes InstallDir's MSACC.OLB the registered Access object library, so that a Prepare run
// finds it registered and asks nothing.
void RegisterObjectLibraryPath();

// Removes every key the preparation steps may touch, so each test starts from the same state.
void ClearPreparedKeys();

// Replaces each trusted-location subkey name in the changes that is a braced GUID by
// "<" + the Path it holds in `after`, with "/" for "\", + ">"; keeps other names.
std::vector<std::string> NameLocationsByPath(const std::vector<std::string>& changes, const RegistrySnapshot& after);

// The change lines for writing these values ("ROOT\key|name" -> data): one per value, and one for
// each key along a value's path that `before` does not hold.
std::vector<std::string> ExpectedChanges(const std::vector<std::pair<std::string, std::string>>& values,
                                         const RegistrySnapshot& before);
