#pragma once

#include <string>

// The key below HKEY_CURRENT_USER that holds an Access edition's trusted locations, one subkey
// per location. Only 2007, 2010, 2013 and 2016 have them; any other year throws
// std::runtime_error "Unexpected Access version. Can't set trusted folder location.".
std::string TrustedLocationsKey(int accessVersion);

// Whether two folder texts name the same trusted location: equal when each ends with one "\"
// and ASCII letter case is ignored. Nothing else is normalised.
bool IsSameTrustedFolder(const std::string& folder, const std::string& locationPath);
