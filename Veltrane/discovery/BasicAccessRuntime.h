#pragma once

#include <string>

#include "discovery/IAccessRuntime.h"
#include "core/ILog.h"
#include "registry/RegistryAccess.h"

// The 2002 and 2003 runtimes, found in the component data that Windows Installer keeps under
// HKEY_LOCAL_MACHINE: first its "Components" key, then the "Components" key of each user's
// "UserData". Registry reads are traced into the run's log.
class BasicAccessRuntime : public IAccessRuntime {
public:
    explicit BasicAccessRuntime(ILog& log);

    // The recorded path with every "?\" read as ":\"; the language plays no part. Throws when
    // the Installer's "UserData" key cannot be listed.
    std::string GetPath(int languageId) override;

    // Installer's packed form: the component names a key, the product a value in it.
    virtual std::string GetPackedComponentCode() const = 0;
    virtual std::string GetPackedProductCode() const = 0;

    // The path recorded for the product's component, or "".
    std::string FindComponentPath(const std::string& packedComponent, const std::string& packedProduct) const;
    // The named value of HKEY_LOCAL_MACHINE\key, else the key's first value when that is a
    // string, else "".
    std::string ReadComponentValue(const std::string& key, const std::string& valueName) const;

private:
    RegistryAccess registry;
};

class AccessRuntime2002 final : public BasicAccessRuntime {
public:
    using BasicAccessRuntime::BasicAccessRuntime;
    std::string GetPackedComponentCode() const override { return "769E92CC2CB71D119A12000A9CE1A23A"; }
    std::string GetPackedProductCode() const override { return "9040C10900063D11C8EF00054038389C"; }
};

class AccessRuntime2003 final : public BasicAccessRuntime {
public:
    using BasicAccessRuntime::BasicAccessRuntime;
    std::string GetPackedComponentCode() const override { return "8F287D2F41B64AF4F8AB65C5DD9B2B8A"; }
    std::string GetPackedProductCode() const override { return "9040C10900063D11C8EF10054038389C"; }
};
