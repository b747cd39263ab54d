#pragma once

#include <windows.h>

#include <string>

// A registry key of a test's own, deleted (with anything a test locked in it) before and after
// use so that tests never see each other's values. Under HKEY_CLASSES_ROOT it is
// "VeltraneTests\<name>", under the other roots "Software\VeltraneTests\<name>"; in the
// registry view `view` (see RawRegistry.h).
class ScratchKey {
public:
    explicit ScratchKey(const std::string& name) : ScratchKey(HKEY_CURRENT_USER, name) {}
    ScratchKey(HKEY root, const std::string& name, REGSAM view = 0);
    ~ScratchKey();
    ScratchKey(const ScratchKey&) = delete;
    ScratchKey& operator=(const ScratchKey&) = delete;

    HKEY Root() const { return root; }
    REGSAM View() const { return view; }
    // The key's path below its root.
    const std::string& Path() const { return path; }
    // A path below this key.
    std::string Below(const std::string& relative) const { return path + "\\" + relative; }

private:
    HKEY root;
    REGSAM view;
    std::string path;
};
