#pragma once

#include <windows.h>

#include <utility>

// Owns one file handle; the empty value is INVALID_HANDLE_VALUE, as CreateFileA gives it.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(HANDLE handle) : handle(handle) {}
    ~FileHandle() { Close(); }
    FileHandle(FileHandle&& other) noexcept : handle(std::exchange(other.handle, INVALID_HANDLE_VALUE)) {}
    FileHandle& operator=(FileHandle&& other) noexcept
    {
        if (this != &other) {
            Close();
            handle = std::exchange(other.handle, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    HANDLE Get() const { return handle; }
    bool IsOpen() const { return handle != INVALID_HANDLE_VALUE; }

    // Closes the handle; false when closing failed, which can mean that buffered data did not
    // reach the file. An empty handle closes successfully.
    bool Close()
    {
        if (handle == INVALID_HANDLE_VALUE) {
            return true;
        }
        return CloseHandle(std::exchange(handle, INVALID_HANDLE_VALUE)) != FALSE;
    }

private:
    HANDLE handle = INVALID_HANDLE_VALUE;
};
