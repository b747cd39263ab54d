#pragma once

#include <string>
#include <vector>

// A trustee: an account name or a SID text, and the SID it resolves to.
class CTrustee {
public:
    CTrustee() = default;
    CTrustee(std::string name, bool isSid) : name(std::move(name)), isSid(isSid) {}
    virtual ~CTrustee() = default;
    CTrustee(const CTrustee&) = delete;
    CTrustee& operator=(const CTrustee&) = delete;

    // Turns `name` into `sid`: 0, or 6 when the SID text is not one. Made by the Windows half
    // of the program (TrusteeSidWin32.cpp).
    int ResolveSid();

    // The SID for the calls that take one, or null before it is resolved.
    void* SidData() { return sid.empty() ? nullptr : sid.data(); }

    std::string name;
    bool isSid = false;
    // The SID as the system lays it out in memory; empty until resolved.
    std::vector<unsigned char> sid;
};
