/*
 * Registry helpers used by the edition strategies: one registers an Office type library by hand,
 * the other sets an edition's DDE setting.
 */
#include "strategy/OfficeTypeLibrary.h"

#include "core/FilePath.h"
#include "core/StringUtilities.h"
#include "system/SpecialFolders.h"

void RegisterOfficeTypeLibrary(const RegistryAccess& registry, const OfficeTypeLibrary& library)
{
    const std::string versionKey = library.versionKey;
    if (!registry.GetString(HKEY_CLASSES_ROOT, versionKey + "\\0\\win32", "").empty()) {
        return;
    }
    const FilePath path(CommonFilesFolder(), library.file);
    if (!path.IsExistingFile()) {
        return;
    }
    // These three keys are written only after both checks have passed. The win32 value holds the
    // full mso.dll path, and Flags is "0".
    registry.SetString(HKEY_CLASSES_ROOT, versionKey, "", library.description, true);
    registry.SetString(HKEY_CLASSES_ROOT, versionKey + "\\0\\win32", "", path.ToString(), true);
    registry.SetString(HKEY_CLASSES_ROOT, versionKey + "\\Flags", "", "0", true);
}

void SetIgnoreDdeRequests(const RegistryAccess& registry, const std::string& mdbDefault, const std::string& progId,
                          const char* settingsKey)
{
    // The ProgID match ignores case. For example, ".mdb" = "access.application.10" checked against
    // "Access.Application.10" writes 0.
    registry.SetDword(HKEY_CURRENT_USER, settingsKey, "Ignore DDE Requests", IEquals(mdbDefault, progId) ? 0 : 1);
}
