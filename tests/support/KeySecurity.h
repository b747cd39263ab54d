#pragma once

#include <windows.h>

#include <string>

// Registry keys with planted security descriptors, for the permissions tests. Every function
// throws std::runtime_error when Windows refuses, so a test never goes on from a wrong start.

// Switches a privilege of this process on (SeSecurityPrivilege to read and write SACLs).
void EnableTestPrivilege(const char* name);

// Creates root\path (and the keys on the way) and gives it the descriptor written as SDDL; the
// parts the text names are set, the others stay.
void PlantKey(HKEY root, const std::string& path, const std::string& sddl);

// The key's owner, group, DACL and SACL as SDDL.
std::string KeySddl(HKEY root, const std::string& path);

// Deletes root\path with all its subkeys as far as it can, first giving each key a DACL that
// lets the test delete it. Nothing happens when it does not exist.
void RemoveKeyTree(HKEY root, const std::string& path);
