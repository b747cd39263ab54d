#pragma once

#include <windows.h>

#include "RegistryRoot.h"

// The predefined key handle of a root.
HKEY RegistryRootHandle(RegistryRoot root);
