/*
 * Wipes the scratch key in its view both when made and when destroyed, so an earlier run's
 * leftovers never reach the test.
 */
#include "ScratchKey.h"

#include "RawRegistry.h"

ScratchKey::ScratchKey(HKEY root, const std::string& name, REGSAM view)
    : root(root), view(view), path((root == HKEY_CLASSES_ROOT ? "VeltraneTests\\" : "Software\\VeltraneTests\\") + name)
{
    DeleteTestTree(root, path, view);
}

ScratchKey::~ScratchKey()
{
    DeleteTestTree(root, path, view);
}
