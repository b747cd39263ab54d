/*
 * Implements the scoped variables. Each object reads the earlier state with EnvironmentVariable
 * before it changes the variable. Restore writes that state back only once, guarded by the
 * restored flag. ScopedEnvironment keeps its objects in a vector and undoes them from the back, so
 * later changes are undone before earlier ones.
 */
#include "ScopedEnvironmentVariable.h"

#include <windows.h>

#include <utility>

std::optional<std::string> EnvironmentVariable(const std::string& name)
{
    // Starts at 256 bytes; a longer value makes the call report the size it needs, and the loop
    // grows the buffer and asks again.
    std::string value(256, '\0');
    for (;;) {
        // Cleared first, since an empty value returns 0 without setting an error, and an older
        // error code would otherwise be read below.
        SetLastError(ERROR_SUCCESS);
        const DWORD length = GetEnvironmentVariableA(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) {
            // An empty value also gives 0, but leaves no error behind.
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
                return std::nullopt;
            }
            return std::string();
        }
        // A length below the buffer size counts the characters copied, without the zero; e.g.
        // "abc" in 256 bytes gives 3.
        if (length < value.size()) {
            value.resize(length);
            return value;
        }
        value.resize(length);  // the size needed, with its terminating zero
    }
}

ScopedEnvironmentVariable::ScopedEnvironmentVariable(std::string name, const std::optional<std::string>& value)
    : name(std::move(name)), previous(EnvironmentVariable(this->name))
{
    SetEnvironmentVariableA(this->name.c_str(), value ? value->c_str() : nullptr);
}

ScopedEnvironmentVariable::ScopedEnvironmentVariable(ScopedEnvironmentVariable&& other) noexcept
    : name(std::move(other.name)), previous(std::move(other.previous)), restored(std::exchange(other.restored, true))
{
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable()
{
    Restore();
}

void ScopedEnvironmentVariable::Restore()
{
    if (!std::exchange(restored, true)) {
        SetEnvironmentVariableA(name.c_str(), previous ? previous->c_str() : nullptr);
    }
}

ScopedEnvironment::ScopedEnvironment(std::initializer_list<std::pair<const char*, std::string>> values)
{
    for (const auto& [name, value] : values) {
        Set(name, value);
    }
}

ScopedEnvironment::~ScopedEnvironment()
{
    Restore();
}

void ScopedEnvironment::Set(const std::string& name, const std::optional<std::string>& value)
{
    variables.emplace_back(name, value);
}

void ScopedEnvironment::Restore()
{
    // Undoes from the back: setting X to "a" and then "b" records "a" as the second one's previous
    // value, so the first one, undone last, leaves X as it was before both.
    while (!variables.empty()) {
        variables.back().Restore();
        variables.pop_back();
    }
}
