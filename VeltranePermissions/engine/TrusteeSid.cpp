// The Windows half of CTrustee: turning its name into a SID that LocalFree releases.
#include <windows.h>

#include <sddl.h>

#include <vector>

#include "aclcore/AclConstants.h"
#include "aclcore/CTrustee.h"
#include "win32/UniqueHandle.h"

namespace {

// CTrustee is portable and knows no LocalFree: it is handed this releaser.
void ReleaseLocalSid(void* sid)
{
    LocalMemory<PSID> owned(sid);
}

// An account name's SID, copied into LocalAlloc memory so that every SID is freed alike.
PSID LookupAccountSid(const std::string& name)
{
    DWORD sidSize = 0;
    DWORD domainSize = 0;
    SID_NAME_USE use = SidTypeUnknown;
    LookupAccountNameA(nullptr, name.c_str(), nullptr, &sidSize, nullptr, &domainSize, &use);
    if (sidSize == 0) {
        return nullptr;
    }
    LocalMemory<PSID> sid(LocalAlloc(LPTR, sidSize));
    if (!sid) {
        return nullptr;
    }
    std::vector<char> domain(domainSize + 1, '\0');
    domainSize = static_cast<DWORD>(domain.size());
    if (!LookupAccountNameA(nullptr, name.c_str(), sid.Get(), &sidSize, domain.data(), &domainSize, &use)) {
        return nullptr;
    }
    return sid.Release();
}

}  // namespace

int CTrustee::ResolveSid()
{
    if (name.empty()) {
        return AclResult::Success;
    }
    sid.reset();
    PSID resolved = nullptr;
    if (isSid) {
        if (!ConvertStringSidToSidA(name.c_str(), &resolved)) {
            return AclResult::SidConversionFailed;
        }
    } else {
        resolved = LookupAccountSid(name);
        if (resolved == nullptr) {
            return AclResult::SidConversionFailed;
        }
    }
    sid = OwnedSid(resolved, SidRelease{ReleaseLocalSid});
    return AclResult::Success;
}
