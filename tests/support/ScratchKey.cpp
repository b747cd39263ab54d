#include "ScratchKey.h"

ScratchKey::ScratchKey(const std::string& name) : path("Software\\VeltraneTests\\" + name)
{
    RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str());
}

ScratchKey::~ScratchKey()
{
    RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str());
}
