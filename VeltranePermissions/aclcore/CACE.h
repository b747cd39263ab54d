/*
 * Holds one requested entry as AddACE records it; BuildAccessMasks later fills accessMask and
 * settles inheritance and the audit mode.
 */
#pragma once

#include <cstdint>
#include <string>

#include "aclcore/CTrustee.h"

// One requested access-control entry.
class CACE {
public:
    CACE(std::string trusteeName, bool isSid, std::string permissions, std::uint32_t inheritance,
         bool inheritanceSpecified, int accessMode, int aclType)
        : trustee(std::move(trusteeName), isSid),
          permissions(std::move(permissions)),
          inheritance(inheritance),
          inheritanceSpecified(inheritanceSpecified),
          accessMode(accessMode),
          aclType(aclType)
    {
    }
    virtual ~CACE() = default;
    // Copying is deleted, so the command's list holds each request through a unique_ptr.
    CACE(const CACE&) = delete;
    CACE& operator=(const CACE&) = delete;

    CTrustee trustee;
    std::string permissions;  // comma-separated permission words
    std::uint32_t inheritance;
    // When false, BuildAccessMasks replaces inheritance with container inheritance.
    bool inheritanceSpecified;
    int accessMode;  // ACCESS_MODE
    int aclType;     // AclTypeDacl or AclTypeSacl
    // Stays zero until BuildAccessMasks derives it from permissions.
    std::uint32_t accessMask = 0;
};
