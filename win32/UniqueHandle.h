#pragma once

#include <windows.h>

#include <objbase.h>
#include <unknwn.h>

#include <utility>

// Owns one handle of a kind described by Traits (its value type, its empty value and how it is
// closed) and closes it exactly once. Move-only, so no two owners can close the same handle.
template <typename Traits>
class UniqueHandle {
public:
    using Value = typename Traits::Value;

    UniqueHandle() = default;
    explicit UniqueHandle(Value value) : value(value) {}
    ~UniqueHandle() { Close(); }
    UniqueHandle(UniqueHandle&& other) noexcept : value(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    Value Get() const { return value; }
    explicit operator bool() const { return value != Traits::Empty(); }

    // Gives the handle up without closing it.
    Value Release() { return std::exchange(value, Traits::Empty()); }

    // Closes the handle held and takes `replacement`.
    void Reset(Value replacement = Traits::Empty())
    {
        Close();
        value = replacement;
    }

    // Closes the handle now; false when closing failed (for a file, buffered data may not have
    // reached it). An empty owner closes successfully.
    bool Close()
    {
        if (value == Traits::Empty()) {
            return true;
        }
        return Traits::Close(std::exchange(value, Traits::Empty()));
    }

    // For calls that hand a new handle out through a pointer and must have it released whatever
    // they return: closes what is held first.
    Value* Receive()
    {
        Close();
        return &value;
    }

    // For calls that hand a new handle out through a pointer and leave it undefined when they
    // fail: `call` fills a slot of its own, and only when `succeeded` says its result is a success
    // does this owner close what it held and adopt the new handle. What a failed call left in the
    // slot is dropped, never closed. Returns the call's result.
    template <typename Call, typename Succeeded>
    auto Adopt(Call&& call, Succeeded&& succeeded)
    {
        Value slot = Traits::Empty();
        auto result = call(&slot);
        if (succeeded(result)) {
            Reset(slot);
        }
        return result;
    }

private:
    Value value = Traits::Empty();
};

// The two ways Windows calls report success, for UniqueHandle::Adopt.
inline constexpr auto StatusIsSuccess = [](auto status) { return status == ERROR_SUCCESS; };
inline constexpr auto ResultIsTrue = [](auto result) { return result != 0; };

// Threads, processes, events, tokens: empty is NULL.
struct KernelHandleTraits {
    using Value = HANDLE;
    static Value Empty() { return nullptr; }
    static bool Close(Value handle) { return CloseHandle(handle) != FALSE; }
};
using KernelHandle = UniqueHandle<KernelHandleTraits>;

// Files, as CreateFileA gives them: empty is INVALID_HANDLE_VALUE.
struct FileHandleTraits {
    using Value = HANDLE;
    static Value Empty() { return INVALID_HANDLE_VALUE; }
    static bool Close(Value handle) { return CloseHandle(handle) != FALSE; }
};
using FileHandle = UniqueHandle<FileHandleTraits>;

// FindFirstFileA's search handles.
struct FindHandleTraits {
    using Value = HANDLE;
    static Value Empty() { return INVALID_HANDLE_VALUE; }
    static bool Close(Value handle) { return FindClose(handle) != FALSE; }
};
using FindHandle = UniqueHandle<FindHandleTraits>;

struct RegistryKeyTraits {
    using Value = HKEY;
    static Value Empty() { return nullptr; }
    static bool Close(Value key) { return RegCloseKey(key) == ERROR_SUCCESS; }
};
using RegistryKeyHandle = UniqueHandle<RegistryKeyTraits>;

// Modules from LoadLibrary(Ex)A.
struct ModuleTraits {
    using Value = HMODULE;
    static Value Empty() { return nullptr; }
    static bool Close(Value module) { return FreeLibrary(module) != FALSE; }
};
using ModuleHandle = UniqueHandle<ModuleTraits>;

// Memory that the system hands out for LocalFree: SIDs, ACLs and security descriptors.
template <typename Pointer>
struct LocalMemoryTraits {
    using Value = Pointer;
    static Value Empty() { return nullptr; }
    static bool Close(Value memory) { return LocalFree(reinterpret_cast<HLOCAL>(memory)) == nullptr; }
};
template <typename Pointer>
using LocalMemory = UniqueHandle<LocalMemoryTraits<Pointer>>;

// Memory that COM or the shell hands out for CoTaskMemFree (SHGetKnownFolderPath's path, say).
template <typename Pointer>
struct ComTaskMemoryTraits {
    using Value = Pointer;
    static Value Empty() { return nullptr; }
    static bool Close(Value memory)
    {
        CoTaskMemFree(memory);
        return true;
    }
};
template <typename Pointer>
using ComTaskMemory = UniqueHandle<ComTaskMemoryTraits<Pointer>>;

// A COM interface pointer, released once.
template <typename Interface>
struct ComReferenceTraits {
    using Value = Interface*;
    static Value Empty() { return nullptr; }
    static bool Close(Value pointer)
    {
        pointer->Release();
        return true;
    }
};
template <typename Interface>
using ComReference = UniqueHandle<ComReferenceTraits<Interface>>;
