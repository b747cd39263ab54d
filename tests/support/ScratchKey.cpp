#include "ScratchKey.h"

#include "RawRegistry.h"

ScratchKey::ScratchKey(HKEY root, const std::string& name)
    : root(root), path((root == HKEY_CLASSES_ROOT ? "VeltraneTests\\" : "Software\\VeltraneTests\\") + name)
{
    DeleteTestTree(root, path);
}

ScratchKey::~ScratchKey()
{
    DeleteTestTree(root, path);
}
