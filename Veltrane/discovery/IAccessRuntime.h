#pragma once

#include <string>

// The runtime installation of one Access edition.
class IAccessRuntime {
public:
    virtual ~IAccessRuntime() = default;

    // The runtime's MSACCESS.EXE as Windows Installer records it, or "" when none was found.
    // Whether that file still exists is for the caller to test. languageId is the -LANG number
    // (0 when none was given); only editions found through the Installer's API read it.
    virtual std::string GetPath(int languageId) = 0;
};
