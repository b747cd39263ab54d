/*
 * Scans the shared name table; a root not listed in it gives an empty string.
 */
#include "shared/RegistryRoot.h"

const char* RegistryRootName(RegistryRoot root)
{
    for (const RegistryRootNaming& entry : RegistryRootNames) {
        if (entry.root == root) {
            return entry.name;
        }
    }
    return "";
}
