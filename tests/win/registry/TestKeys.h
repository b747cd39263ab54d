#pragma once

#include <windows.h>

#include <string>

// A registry key of a test's own under any root, deleted before and after use. Under
// HKEY_CLASSES_ROOT it is "VeltraneTests\<name>", under the other roots
// "Software\VeltraneTests\<name>".
class TestKey {
public:
    TestKey(HKEY root, const std::string& name);
    ~TestKey();
    TestKey(const TestKey&) = delete;
    TestKey& operator=(const TestKey&) = delete;

    HKEY Root() const { return root; }
    const std::string& Path() const { return path; }
    // A path below this key.
    std::string Below(const std::string& relative) const { return path + "\\" + relative; }

private:
    HKEY root;
    std::string path;
};

// Plain Windows calls for setting up and inspecting the registry around the code under test.
void CreateKey(HKEY root, const std::string& path);
// Creates name below an existing parent through the parent's handle: Wine refuses whole paths
// longer than about 256 characters, but not long names relative to an open key.
void CreateSubKey(HKEY root, const std::string& parent, const std::string& name);
bool KeyExists(HKEY root, const std::string& path);
// Stores exactly the given bytes, through the ANSI call.
void SetRawValue(HKEY root, const std::string& path, const std::string& name, DWORD type, const std::string& bytes);
// Stores exactly the given bytes through the UTF-16 call, so string data is kept as given, with
// or without its terminating NUL.
void SetRawValueW(HKEY root, const std::string& path, const std::wstring& name, DWORD type, const std::wstring& text,
                  DWORD byteCount);

struct RawValue {
    LONG status = ERROR_FILE_NOT_FOUND;
    DWORD type = REG_NONE;
    std::string bytes;
};
RawValue GetRawValue(HKEY root, const std::string& path, const std::string& name);

// Replaces a key's access-control list (SDDL text), for keys a test must not be able to use.
LONG SetKeySecurity(HKEY root, const std::string& path, const char* sddl);
