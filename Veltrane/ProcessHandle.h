/*
 * Holds one process handle, with NULL meaning none, and closes it on destruction or when a new
 * handle is move-assigned in; copying is deleted, so only one owner closes it.
 */
#pragma once

#include <windows.h>

#include <utility>

// Owns one process handle (none is NULL) and closes it once.
class ProcessHandle {
public:
    ProcessHandle() = default;
    explicit ProcessHandle(HANDLE handle) : handle(handle) {}
    ~ProcessHandle() { Close(); }

    ProcessHandle(ProcessHandle&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    ProcessHandle& operator=(ProcessHandle&& other) noexcept
    {
        if (this != &other) {
            Close();
            handle = std::exchange(other.handle, nullptr);
        }
        return *this;
    }
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;

    HANDLE Get() const { return handle; }
    explicit operator bool() const { return handle != nullptr; }

    void Close()
    {
        if (handle != nullptr) {
            // The member is nulled before closing, so a second Close or the destructor finds
            // nothing to close.
            CloseHandle(std::exchange(handle, nullptr));
        }
    }

private:
    HANDLE handle = nullptr;
};
