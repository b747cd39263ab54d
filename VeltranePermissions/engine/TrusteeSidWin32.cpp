// The Windows half of CTrustee: turning its name into the bytes of a SID.
#include <windows.h>

#include <sddl.h>

#include <vector>

#include "aclcore/AclConstants.h"
#include "aclcore/CTrustee.h"
#include "win32/UniqueHandle.h"

namespace {

// An account name's SID; empty when the name is not an account's.
std::vector<unsigned char> LookupAccountSid(const std::string& name)
{
    DWORD sidSize = 0;
    DWORD domainSize = 0;
    SID_NAME_USE use = SidTypeUnknown;
    LookupAccountNameA(nullptr, name.c_str(), nullptr, &sidSize, nullptr, &domainSize, &use);
    if (sidSize == 0) {
        return {};
    }
    std::vector<unsigned char> sid(sidSize, 0);
    std::vector<char> domain(domainSize + 1, '\0');
    domainSize = static_cast<DWORD>(domain.size());
    if (!LookupAccountNameA(nullptr, name.c_str(), sid.data(), &sidSize, domain.data(), &domainSize, &use)) {
        return {};
    }
    return sid;
}

// A SID text's SID; empty when the text is not one.
std::vector<unsigned char> ConvertSidText(const std::string& text)
{
    LocalMemory<PSID> converted;
    if (!converted.Adopt([&](PSID* sid) { return ConvertStringSidToSidA(text.c_str(), sid); }, ResultIsTrue)) {
        return {};
    }
    const auto* bytes = static_cast<const unsigned char*>(converted.Get());
    return std::vector<unsigned char>(bytes, bytes + GetLengthSid(converted.Get()));
}

}  // namespace

int CTrustee::ResolveSid()
{
    if (name.empty()) {
        return AclResult::Success;
    }
    sid = isSid ? ConvertSidText(name) : LookupAccountSid(name);
    return sid.empty() ? AclResult::SidConversionFailed : AclResult::Success;
}
