#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

// Registry data that one test writes anywhere (HKLM, HKCR) and that is gone again when the test
// ends: every key the test's writes brought into being is deleted with its tree, and nothing that
// was there before is touched.
class TestKeys {
public:
    TestKeys() = default;
    ~TestKeys();
    TestKeys(const TestKeys&) = delete;
    TestKeys& operator=(const TestKeys&) = delete;

    void SetValue(HKEY root, const std::string& key, const std::string& name, DWORD type, const void* data, DWORD size);
    void SetString(HKEY root, const std::string& key, const std::string& name, const std::string& value,
                   DWORD type = REG_SZ);
    void SetDword(HKEY root, const std::string& key, const std::string& name, DWORD value);
    // Makes the key (and its parents) without a value.
    void CreateKey(HKEY root, const std::string& key);

private:
    std::vector<std::pair<HKEY, std::string>> created;
};
