#pragma once

#include <cstdint>

// Values of the access-control engine that must equal the platform's own (SE_OBJECT_TYPE,
// ACCESS_MODE, ACE flags, ACL selectors), kept here without <windows.h> for the portable parser.

inline constexpr int ObjectTypeNone = 0;
inline constexpr int ObjectTypeRegistryKey = 4;  // SE_REGISTRY_KEY

// Action flags of a command.
inline constexpr std::uint32_t ActionAce = 0x1;
inline constexpr std::uint32_t ActionClearDacl = 0x10;
inline constexpr std::uint32_t ActionClearSacl = 0x20;

// ACCESS_MODE values, and the engine's own pair of both audit modes.
inline constexpr int AccessModeGrant = 1;
inline constexpr int AccessModeSet = 2;
inline constexpr int AccessModeDeny = 3;
inline constexpr int AccessModeRevoke = 4;
inline constexpr int AccessModeAuditSuccess = 5;
inline constexpr int AccessModeAuditFailure = 6;
inline constexpr int AccessModeAuditBoth = 11;

// Which list an entry or an operation is about.
inline constexpr int AclTypeDacl = 1;
inline constexpr int AclTypeSacl = 2;

// Inheritance flags of an entry.
inline constexpr std::uint32_t InheritObject = 0x1;     // OBJECT_INHERIT_ACE
inline constexpr std::uint32_t InheritContainer = 0x2;  // CONTAINER_INHERIT_ACE
inline constexpr std::uint32_t InheritNoPropagate = 0x4;
inline constexpr std::uint32_t InheritOnly = 0x8;
inline constexpr std::uint32_t InheritedAceFlag = 0x10;  // INHERITED_ACE

inline constexpr std::uint32_t SynchronizeRight = 0x100000;

// Result codes of a command.
namespace AclResult {
inline constexpr int Success = 0;
inline constexpr int HelpShown = 1;
inline constexpr int Internal = 2;
inline constexpr int InvalidRequest = 3;
inline constexpr int NoObjectName = 4;
inline constexpr int NamedSecurityReadFailed = 5;
inline constexpr int SidConversionFailed = 6;
inline constexpr int InvalidPermission = 9;
inline constexpr int PrivilegeRefused = 12;
inline constexpr int RecordCountMismatch = 18;
inline constexpr int SetEntriesFailed = 19;
inline constexpr int NotARootWord = 20;
inline constexpr int KeyOpenFailed = 22;
inline constexpr int NamedSecurityWriteFailed = 25;
inline constexpr int AbsoluteDescriptorFailed = 27;
inline constexpr int AclInformationFailed = 29;
inline constexpr int DeleteAceFailed = 30;
inline constexpr int NotNtFiveOrLater = 37;
inline constexpr int InvalidDescriptor = 38;
inline constexpr int SetDaclFailed = 39;
inline constexpr int SetSaclFailed = 40;
inline constexpr int SetOwnerFailed = 41;
inline constexpr int SetGroupFailed = 42;
inline constexpr int InitializeDescriptorFailed = 45;
inline constexpr int AllocationFailed = 46;
}  // namespace AclResult
