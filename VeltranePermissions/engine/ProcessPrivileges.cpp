/*
 * Keeps one process-wide token handle and a cache of privilege names with their LUIDs and last
 * known state, so Set asks the system only for what may have changed. Set opens the token on first
 * use and leaves out names the cache marks as already on when switching on. It looks up the rest
 * through Lookup, adjusts them all in one AdjustTokenPrivileges call, and then writes the outcome
 * back into the cache.
 */
#include "engine/ProcessPrivileges.h"

#include <algorithm>
#include <vector>

ProcessPrivileges& ProcessPrivileges::Instance()
{
    static ProcessPrivileges privileges;
    return privileges;
}

bool ProcessPrivileges::Lookup(const char* name, LUID& luid)
{
    for (const Known& entry : known) {
        if (entry.name == name) {
            luid = entry.luid;
            return true;
        }
    }
    // A name not yet cached is looked up on the local system and stored with enabled false, so the
    // next Set still switches it on.
    if (!LookupPrivilegeValueA(nullptr, name, &luid)) {
        return false;
    }
    known.push_back({name, luid, false});
    return true;
}

bool ProcessPrivileges::Set(std::initializer_list<const char*> names, bool on)
{
    if (!token && !token.Adopt(
                      [](HANDLE* opened) {
                          return OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, opened);
                      },
                      ResultIsTrue)) {
        return false;
    }
    std::vector<const char*> changing;
    for (const char* name : names) {
        const auto entry = std::find_if(known.begin(), known.end(), [&](const Known& k) { return k.name == name; });
        // Switching off always goes through, as does any name that is uncached or not marked on.
        // For example, Set({"A","B"}, true) with A cached as on sends only B.
        if (!on || entry == known.end() || !entry->enabled) {
            changing.push_back(name);
        }
    }
    if (changing.empty()) {
        return true;
    }
    // TOKEN_PRIVILEGES holds one entry; room for the others follows it.
    std::vector<BYTE> buffer(sizeof(TOKEN_PRIVILEGES) + changing.size() * sizeof(LUID_AND_ATTRIBUTES));
    auto* privileges = reinterpret_cast<TOKEN_PRIVILEGES*>(buffer.data());
    privileges->PrivilegeCount = static_cast<DWORD>(changing.size());
    for (std::size_t i = 0; i < changing.size(); ++i) {
        if (!Lookup(changing[i], privileges->Privileges[i].Luid)) {
            return false;
        }
        privileges->Privileges[i].Attributes = on ? SE_PRIVILEGE_ENABLED : 0;
    }
    // Success with ERROR_NOT_ALL_ASSIGNED means the token lacks one of them.
    const bool done = AdjustTokenPrivileges(token.Get(), FALSE, privileges, static_cast<DWORD>(buffer.size()), nullptr,
                                            nullptr) &&
                      GetLastError() == ERROR_SUCCESS;
    for (Known& entry : known) {
        if (std::find_if(changing.begin(), changing.end(), [&](const char* n) { return entry.name == n; }) !=
            changing.end()) {
            // Unknown after a failed call: switched on again next time.
            entry.enabled = done && on;
        }
    }
    return done;
}
