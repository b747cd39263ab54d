/*
 * Wraps a kernel handle whose empty value is NULL with move-only ownership: a move hands the
 * handle over through Release, and Reset closes the held handle before taking a replacement, so
 * each handle is closed by exactly one owner.
 */
#pragma once

#include <windows.h>

// Owns a kernel handle whose empty value is NULL (thread, process, event, mutex) and closes it once.
class KernelHandle {
public:
    KernelHandle() = default;
    explicit KernelHandle(HANDLE handle) : handle(handle) {}
    ~KernelHandle() { Reset(); }
    KernelHandle(KernelHandle&& other) noexcept : handle(other.Release()) {}
    KernelHandle& operator=(KernelHandle&& other) noexcept
    {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }
    KernelHandle(const KernelHandle&) = delete;
    KernelHandle& operator=(const KernelHandle&) = delete;

    HANDLE Get() const { return handle; }
    explicit operator bool() const { return handle != nullptr; }
    // Hands the handle to the caller without closing it, leaving this wrapper empty.
    HANDLE Release()
    {
        HANDLE released = handle;
        handle = nullptr;
        return released;
    }
    void Reset(HANDLE replacement = nullptr)
    {
        if (handle) {
            CloseHandle(handle);
        }
        handle = replacement;
    }

private:
    HANDLE handle = nullptr;
};
