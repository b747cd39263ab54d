#include "discovery/MsiComponentAccessRuntime.h"

#include <stdexcept>

#include "win32/SystemLibrary.h"

namespace {

// The Installer's path buffer, in characters with the terminating NUL.
constexpr DWORD PathBufferSize = 261;

}  // namespace

// Only the system's own msi.dll may answer: a copy planted beside the launcher or in the current
// folder would otherwise decide which program the launcher starts.
MsiComponentAccessRuntime::MsiComponentAccessRuntime() : msi(LoadSystemLibrary("msi.dll"))
{
    if (!msi) {
        throw std::runtime_error("Couldn't load msi.dll");
    }
    getComponentPath = ProcAddress<GetComponentPathFunction>(msi.Get(), "MsiGetComponentPathA");
}

MsiComponentAccessRuntime::~MsiComponentAccessRuntime() = default;

std::string MsiComponentAccessRuntime::MakeProductCode(const LanguageCode& row) const
{
    return GetProductCodePrefix() + row.code + GetProductCodeSuffix();
}

int MsiComponentAccessRuntime::GetComponentPath(const std::string& productCode, const std::string& componentCode,
                                                std::string& path)
{
    path.clear();
    if (getComponentPath == nullptr) {
        return INSTALLSTATE_UNKNOWN;
    }
    // A fresh buffer and count for every question: the Installer fills the buffer even for a
    // component that is not there, and reports the length it needed in the count.
    char buffer[PathBufferSize] = {};
    DWORD count = PathBufferSize;
    const INSTALLSTATE state = getComponentPath(productCode.c_str(), componentCode.c_str(), buffer, &count);
    if (state != INSTALLSTATE_LOCAL) {
        return state;
    }
    // A path that does not fit would come back cut short and name another file.
    if (count >= PathBufferSize || buffer[count] != '\0') {
        return INSTALLSTATE_MOREDATA;
    }
    path.assign(buffer, count);
    return state;
}

std::string MsiComponentAccessRuntime::GetPath(int languageId)
{
    const auto table = MakeLanguageTable();
    const std::string componentCode = GetComponentCode();
    return FindInLanguageOrder(languageId, *table, [&](const LanguageCode& row, std::string& path) {
        return GetComponentPath(MakeProductCode(row), componentCode, path) == INSTALLSTATE_LOCAL;
    });
}
