#pragma once

#include <windows.h>

#include "shared/RegistryRoot.h"

// The predefined key handle of a root.
HKEY RegistryRootHandle(RegistryRoot root);
