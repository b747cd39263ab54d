#pragma once

#include <optional>
#include <string>
#include <vector>

// Sets (or takes away) one environment variable of this process, and the programs it starts, and
// puts back what was there before when it goes or when Restore() is called: the old value, an
// empty value, or no variable at all. A failing assertion in between leaves no trace.
class ScopedEnvironmentVariable {
public:
    // std::nullopt takes the variable away.
    ScopedEnvironmentVariable(std::string name, const std::optional<std::string>& value);
    ~ScopedEnvironmentVariable();
    ScopedEnvironmentVariable(ScopedEnvironmentVariable&& other) noexcept;
    ScopedEnvironmentVariable& operator=(ScopedEnvironmentVariable&&) = delete;
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

    // Puts the earlier state back now; later calls and the destructor do nothing more.
    void Restore();

private:
    std::string name;
    std::optional<std::string> previous;  // std::nullopt: it was not set
    bool restored = false;
};

// Several variables set for a while; each is put back when the object goes or on Restore(), the
// last set first, so a variable set twice ends as it was before the first time.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(std::initializer_list<std::pair<const char*, std::string>> values);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void Set(const std::string& name, const std::optional<std::string>& value);
    void Restore();

private:
    std::vector<ScopedEnvironmentVariable> variables;
};

// The variable's value; std::nullopt when it is not set (an empty value is still a value).
std::optional<std::string> EnvironmentVariable(const std::string& name);
