#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "aclcore/CACE.h"
#include "aclcore/CTrustee.h"

// Writes the text and a line break to standard output. A windowed program has none, so its lines
// go nowhere unless whoever started it gave it a handle.
void PrintLine(const std::string& text);

// What one engine command asks for, as the parser fills it in: the object, the actions and the
// entries to set. The engine that runs it (CAclEngine) adds the platform work on top.
class AclCommand {
public:
    using OutputFunction = void (*)(const std::string& text);

    AclCommand() = default;
    virtual ~AclCommand() = default;
    AclCommand(const AclCommand&) = delete;
    AclCommand& operator=(const AclCommand&) = delete;

    // Sets the object to work on: 0, or 3 (and no object) when the name is empty or the type is
    // not one of 1 to 5.
    int SetObject(const std::string& name, int type);

    // Appends one entry request: 0, or 3 after writing why it is refused.
    int AddACE(const std::string& name, bool isSid, const std::string& permissions, std::uint32_t inheritance,
               bool inheritanceSpecified, int accessMode, int aclType);

    void OutputMessage(const std::string& text) const;

    // Fills the access mask of every request from its permission words (a registry key's
    // words) and gives requests without inheritance container inheritance: 0, or 9 for a word
    // that is not a registry permission. A request for both audit modes becomes two.
    int BuildAccessMasks();

    OutputFunction output = PrintLine;
    std::string computerName;
    std::uint32_t lastOsError = 0;
    std::string objectName;
    int objectType = 0;
    std::uint32_t actions = 0;
    int recursion = 1;
    CTrustee ownerTrustee;
    CTrustee groupTrustee;
    std::vector<std::unique_ptr<CACE>> aceList;
    int daclAceCount = 0;
    int saclAceCount = 0;
    bool objectNotFound = false;
};
