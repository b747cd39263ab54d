/*
 * Reads an environment variable and the module path, whatever their length, by retrying with a
 * larger buffer until the result fits.
 */
#include "TestEnvironment.h"

#include <windows.h>

#include <vector>

std::string EnvironmentText(const char* name)
{
    std::vector<char> buffer(256);
    for (;;) {
        const DWORD length = GetEnvironmentVariableA(name, buffer.data(), static_cast<DWORD>(buffer.size()));
        // A missing variable and an empty one both give 0, so both read as "".
        if (length == 0) {
            return "";
        }
        if (length < buffer.size()) {
            return std::string(buffer.data(), length);
        }
        buffer.resize(length + 1);
    }
}

std::string OwnModulePath()
{
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // A length equal to the buffer size means the path was cut short, so the buffer doubles.
        if (length < buffer.size()) {
            return std::string(buffer.data(), length);
        }
        buffer.resize(buffer.size() * 2);
    }
}
