#pragma once

#include <windows.h>

#include <string>

// A registry key of a test's own under HKEY_CURRENT_USER\Software\VeltraneTests, deleted before
// and after use so that tests never see each other's values.
class ScratchKey {
public:
    explicit ScratchKey(const std::string& name);
    ~ScratchKey();
    ScratchKey(const ScratchKey&) = delete;
    ScratchKey& operator=(const ScratchKey&) = delete;

    // The key's path below HKEY_CURRENT_USER.
    const std::string& Path() const { return path; }

private:
    std::string path;
};
