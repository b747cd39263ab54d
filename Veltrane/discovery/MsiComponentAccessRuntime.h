#pragma once

#include <windows.h>

#include <msi.h>

#include <memory>
#include <string>

#include "discovery/IAccessRuntime.h"
#include "win32/UniqueHandle.h"
#include "core/LanguageCode.h"

// The runtimes from 2007 on, found by asking Windows Installer (msi.dll, loaded for the life of
// the object) for the path of the edition's Access component, one language variant of the
// runtime's product at a time.
class MsiComponentAccessRuntime : public IAccessRuntime {
public:
    // Loads msi.dll from the system folder; throws "Couldn't load msi.dll" when it cannot.
    MsiComponentAccessRuntime();
    ~MsiComponentAccessRuntime() override;
    MsiComponentAccessRuntime(const MsiComponentAccessRuntime&) = delete;
    MsiComponentAccessRuntime& operator=(const MsiComponentAccessRuntime&) = delete;

    // The -LANG language first (when it names a row of the language table), then every
    // language in table order; the first one installed locally gives the path.
    std::string GetPath(int languageId) override;

    virtual std::string GetProductCodePrefix() const = 0;
    virtual std::string GetProductCodeSuffix() const = 0;
    virtual std::string GetComponentCode() const = 0;

    std::string MakeProductCode(const LanguageCode& row) const;

    // The install state of the component within the product (INSTALLSTATE_...). path is the
    // component's path when the state is INSTALLSTATE_LOCAL and "" otherwise.
    int GetComponentPath(const std::string& productCode, const std::string& componentCode, std::string& path);

private:
    using GetComponentPathFunction = INSTALLSTATE(WINAPI*)(LPCSTR, LPCSTR, LPSTR, DWORD*);

    ModuleHandle msi;
    // Null when this msi.dll lacks the export: then no component is ever found.
    GetComponentPathFunction getComponentPath = nullptr;
};

class AccessRuntime2007 final : public MsiComponentAccessRuntime {
public:
    std::string GetProductCodePrefix() const override { return "{90120000-001C-"; }
    std::string GetProductCodeSuffix() const override { return "-0000-0000000FF1CE}"; }
    std::string GetComponentCode() const override { return "{0638C49D-BB8B-4CD1-B191-054E8F325736}"; }
};

class AccessRuntime2010 final : public MsiComponentAccessRuntime {
public:
    std::string GetProductCodePrefix() const override { return "{90140000-001C-"; }
    std::string GetProductCodeSuffix() const override { return "-0000-0000000FF1CE}"; }
    std::string GetComponentCode() const override { return "{AE393348-E564-4894-B8C5-EBBC5E72EFC6}"; }
};

class AccessRuntime2013 final : public MsiComponentAccessRuntime {
public:
    std::string GetProductCodePrefix() const override { return "{90150000-001C-"; }
    std::string GetProductCodeSuffix() const override { return "-0000-0000000FF1CE}"; }
    std::string GetComponentCode() const override { return "{A3E12EF0-7C3B-4493-99A3-F92FCD0AA512}"; }
};

class AccessRuntime2016 final : public MsiComponentAccessRuntime {
public:
    std::string GetProductCodePrefix() const override { return "{90160000-001C-"; }
    std::string GetProductCodeSuffix() const override { return "-0000-0000000FF1CE}"; }
    std::string GetComponentCode() const override { return "{E34AA7C4-8845-4BD7-BAC6-26554B60823B}"; }
};
