/*
 * Maps an Access edition year to the registry key that holds its trusted locations, and decides
 * whether two folder texts name the same location. The two functions share no state and can be
 * called in any order.
 */
#include "core/TrustedLocationsKey.h"

#include <stdexcept>

#include "core/FilePath.h"
#include "core/StringUtilities.h"

std::string TrustedLocationsKey(int accessVersion)
{
    const char* officeVersion = nullptr;
    switch (accessVersion) {
    case 2007:
        officeVersion = "12.0";
        break;
    case 2010:
        officeVersion = "14.0";
        break;
    case 2013:
        officeVersion = "15.0";
        break;
    case 2016:
        officeVersion = "16.0";
        break;
    default:
        throw std::runtime_error("Unexpected Access version. Can't set trusted folder location.");
    }
    // For 2013 this yields Software\Microsoft\Office\15.0\Access\Security\Trusted Locations.
    return std::string("Software\\Microsoft\\Office\\") + officeVersion + "\\Access\\Security\\Trusted Locations";
}

bool IsSameTrustedFolder(const std::string& folder, const std::string& locationPath)
{
    FilePath wanted(folder);
    wanted.EnsureTrailingSeparator();
    FilePath existing(locationPath);
    // Both sides get the separator so that "C:\Apps" and "c:\apps\" compare equal.
    existing.EnsureTrailingSeparator();
    return IEquals(wanted.ToString(), existing.ToString());
}
