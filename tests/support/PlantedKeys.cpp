/*
 * Test fixtures that change the registry only after RequireThrowawayPrefix is called in each
 * constructor. PlantedKeys notes the topmost key each creation brings into being and deletes those
 * trees in its registry view when it is destroyed. TakenOverKeys deletes its named keys both on
 * construction and on destruction, so a test starts and ends without them.
 */
#include "PlantedKeys.h"

#include "RawRegistry.h"
#include "ThrowawayPrefix.h"

PlantedKeys::PlantedKeys(REGSAM view) : view(view)
{
    RequireThrowawayPrefix();
}

PlantedKeys::~PlantedKeys()
{
    // Newest first, so a tree noted inside an earlier one is gone before the enclosing tree is
    // deleted.
    for (auto it = created.rbegin(); it != created.rend(); ++it) {
        DeleteTestTree(it->first, it->second, view);
    }
}

void PlantedKeys::CreateKey(HKEY root, const std::string& key)
{
    // The first missing key along the path is the top of what this test brings into being.
    for (std::size_t end = key.find('\\');; end = key.find('\\', end + 1)) {
        // For example, with only "Software" present, "Software\A\B" checks "Software" and then
        // "Software\A", notes that one and stops. When every prefix exists, npos ends the walk and
        // nothing is noted.
        const std::string prefix = key.substr(0, end);
        if (!KeyExists(root, prefix, view)) {
            created.emplace_back(root, prefix);
            break;
        }
        if (end == std::string::npos) {
            break;
        }
    }
    ::CreateKey(root, key, view);
}

void PlantedKeys::SetValue(HKEY root, const std::string& key, const std::string& name, DWORD type, const void* data,
                           DWORD size)
{
    CreateKey(root, key);
    SetRawValue(root, key, name, type, std::string(static_cast<const char*>(data), size), view);
}

void PlantedKeys::SetString(HKEY root, const std::string& key, const std::string& name, const std::string& value,
                            DWORD type)
{
    // The size counts the terminating NUL, so the stored data includes it.
    SetValue(root, key, name, type, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

void PlantedKeys::SetDword(HKEY root, const std::string& key, const std::string& name, DWORD value)
{
    SetValue(root, key, name, REG_DWORD, &value, sizeof value);
}

TakenOverKeys::TakenOverKeys(HKEY root, std::vector<std::string> keys) : root(root), keys(std::move(keys))
{
    RequireThrowawayPrefix();
    // Clearing first removes keys left by an earlier run, so the test starts from their absence.
    Clear();
}

TakenOverKeys::~TakenOverKeys()
{
    Clear();
}

void TakenOverKeys::Clear() const
{
    for (const std::string& key : keys) {
        DeleteTestTree(root, key);
    }
}
