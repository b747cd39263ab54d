#pragma once

#include <memory>
#include <string>

// A SID that the system made, owned with the function that frees it (LocalFree on Windows).
struct SidRelease {
    void (*release)(void* sid) = nullptr;
    void operator()(void* sid) const
    {
        if (release != nullptr) {
            release(sid);
        }
    }
};
using OwnedSid = std::unique_ptr<void, SidRelease>;

// A trustee: an account name or a SID text, and the SID it resolves to.
class CTrustee {
public:
    CTrustee() = default;
    CTrustee(std::string name, bool isSid) : name(std::move(name)), isSid(isSid) {}
    virtual ~CTrustee() = default;
    CTrustee(const CTrustee&) = delete;
    CTrustee& operator=(const CTrustee&) = delete;

    // Turns `name` into `sid`: 0, or 6 when the SID text is not one. Made by the Windows half
    // of the program (TrusteeSid.cpp).
    int ResolveSid();

    std::string name;
    bool isSid = false;
    OwnedSid sid;
};
