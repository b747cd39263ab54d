/*
 * Finds where each full Access edition from 2002 to 2016 is installed by reading the default value
 * of its ProgID's shell open command under HKEY_CLASSES_ROOT. The executable named there is kept
 * in one optional slot per year. Discover fills the slots in year order. FindFullInstall later
 * maps a year to its slot through SlotOf and checks that the file still exists. An edition that is
 * absent leaves its slot empty and is only logged.
 */
#include "discovery/AccessLocations.h"

#include "core/ExecutableFromCommand.h"
#include "core/FilePath.h"

// The log is held as a pointer and also handed to registry, so registry reads are traced into the
// same log; the log has to outlive this object.
AccessLocations::AccessLocations(ILog& log) : log(&log), registry(log)
{
}

void AccessLocations::Discover()
{
    log->Write("Discovering Access locations.");
    Discover2002();
    Discover2003();
    Discover2007();
    Discover2010();
    Discover2013();
    Discover2016();
}

void AccessLocations::Discover2002()
{
    ReadCommandPath("Access.Application.10\\shell\\open\\command", "Access 2002", path2002);
}

void AccessLocations::Discover2003()
{
    ReadCommandPath("Access.Application.11\\shell\\open\\command", "Access 2003", path2003);
}

void AccessLocations::Discover2007()
{
    ReadCommandPath("Access.Application.12\\shell\\open\\command", "Access 2007", path2007);
}

void AccessLocations::Discover2010()
{
    ReadCommandPath("Access.Application.14\\shell\\open\\command", "Access 2010", path2010);
}

void AccessLocations::Discover2013()
{
    ReadCommandPath("Access.Application.15\\shell\\open\\command", "Access 2013", path2013);
}

void AccessLocations::Discover2016()
{
    ReadCommandPath("Access.Application.16\\shell\\open\\command", "Access 2016", path2016);
}

void AccessLocations::ReadCommandPath(const std::string& key, const std::string& displayName,
                                      std::optional<std::string>& slot)
{
    LONG status = 0;
    const std::string command = registry.GetString(HKEY_CLASSES_ROOT, key, "", &status);
    // A failed read and an empty default value are treated alike: the slot keeps what it had,
    // which after construction is empty.
    if (status != ERROR_SUCCESS || command.empty()) {
        log->Write(displayName + " not found.");
        return;
    }
    slot = ExecutableFromCommand(command);
    log->Write(displayName + " Full found: " + *slot);
}

const std::optional<std::string>* AccessLocations::SlotOf(int version) const
{
    switch (version) {
    case 2002: return &path2002;
    case 2003: return &path2003;
    case 2007: return &path2007;
    case 2010: return &path2010;
    case 2013: return &path2013;
    case 2016: return &path2016;
    // Any other year, such as 2000, has no slot, and FindFullInstall then answers false.
    default: return nullptr;
    }
}

bool AccessLocations::FindFullInstall(int version, std::string& path) const
{
    const std::optional<std::string>* slot = SlotOf(version);
    if (slot == nullptr || !slot->has_value()) {
        return false;
    }
    // Asked anew each time: the file may have gone since the registry was read.
    if (!FilePath(**slot).IsExistingFile()) {
        return false;
    }
    path = **slot;
    return true;
}
