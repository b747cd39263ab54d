#pragma once

#include <cstddef>
#include <cstdint>

// Blowfish (64-bit block, 16 rounds) as Bruce Schneier published it, with CBC over whole
// buffers. The capture file is only obfuscated with it: the key is built into the program.
//
// The state is a value of its own rather than one process-wide table, so two users can never
// disturb each other; it is about 4 KiB.
struct BlowfishState {
    std::uint32_t p[18];
    std::uint32_t s[4][256];
    // The initial chaining value of every CBC run: the chaining block enciphered under the key.
    std::uint32_t chainLeft;
    std::uint32_t chainRight;
};

// Rebuilds the state from scratch: the published initial tables (hexadecimal digits of pi), the
// key schedule over keyLength bytes of key (1 to 56), then the chaining block (left and right
// word) enciphered under the new key as the chaining value.
void BlowfishInit(BlowfishState& state, const std::uint8_t* key, std::size_t keyLength,
                  std::uint32_t chainBlockLeft, std::uint32_t chainBlockRight);

// One block, two 32-bit halves, in place.
void BlowfishEncryptBlock(const BlowfishState& state, std::uint32_t& left, std::uint32_t& right);
void BlowfishDecryptBlock(const BlowfishState& state, std::uint32_t& left, std::uint32_t& right);

// A whole buffer in place in CBC mode, starting from the state's chaining value. Each 8-byte block
// is two big-endian halves (bytes 0 to 3 left, 4 to 7 right). Nothing happens unless n is above 0
// and a multiple of 8.
void BlowfishEncryptCbc(const BlowfishState& state, std::uint8_t* bytes, std::size_t n);
void BlowfishDecryptCbc(const BlowfishState& state, std::uint8_t* bytes, std::size_t n);

// The published initial P-array and S-boxes.
extern const std::uint32_t BlowfishInitialP[18];
extern const std::uint32_t BlowfishInitialS[4][256];
