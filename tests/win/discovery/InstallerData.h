#pragma once

#include <string>

#include "PlantedKeys.h"

// The Installer's own spelling of a braced GUID in its key and value names: the first three
// groups reversed digit by digit, each digit pair of the last two swapped, no braces or hyphens.
// {90120000-001C-0409-0000-0000000FF1CE} -> 00002109C10090400000000000F01FEC
std::string PackGuid(const std::string& guid);

inline const char* const InstallerKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer";
inline const char* const LocalSystemSid = "S-1-5-18";

// Records a product's component as installed on this machine, the way Windows Installer does
// for a per-machine installation, so that MsiGetComponentPathA answers with path (which must
// name an existing file for the state to be "local").
void RecordInstalledComponent(PlantedKeys& keys, const std::string& productCode, const std::string& componentCode,
                              const std::string& path);

// Records a product's component without the product's installation properties: the Installer
// then knows the component but does not report it as installed locally.
void RecordComponentOnly(PlantedKeys& keys, const std::string& productCode, const std::string& componentCode,
                         const std::string& path);
