#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/Blowfish.h"

// The capture file's Blowfish key (16 bytes) and chaining block (two 32-bit words, left then
// right), fixed in the build (BuildSettings.h) and used alike for writing and reading.
//
// The key ships inside the program, so the file is obfuscated, not protected: anyone holding the
// program can read and forge it. It keeps casual eyes and editors off the saved values, no more.
using CaptureFileKeyBytes = std::array<std::uint8_t, 16>;
struct CaptureFileChainBlock {
    std::uint32_t left;
    std::uint32_t right;
};

CaptureFileKeyBytes CaptureFileKey();
CaptureFileChainBlock CaptureFileChainBlockWords();

// Rebuilds a cipher state from the build's key and chaining block.
void InitCaptureFileCipher(BlowfishState& state);

// The capture text as the file holds it: padded with 0xFF to whole blocks, then enciphered in
// CBC mode under the build's key.
std::vector<std::uint8_t> EncipherCaptureText(std::string_view text);

// Hexadecimal text (either letter case, no separators) to exactly N bytes; nothing when the
// text has another length or a character that is no hex digit.
template <std::size_t N>
constexpr std::optional<std::array<std::uint8_t, N>> HexToBytes(std::string_view hex)
{
    if (hex.size() != 2 * N) {
        return std::nullopt;
    }
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::array<std::uint8_t, N> bytes{};
    for (std::size_t i = 0; i < N; ++i) {
        const int high = digit(hex[2 * i]);
        const int low = digit(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return bytes;
}
