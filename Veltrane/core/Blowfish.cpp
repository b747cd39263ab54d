/*
 * Blowfish block encryption and CBC over whole buffers, working on a BlowfishState that the caller
 * owns. BlowfishInit must run first. It loads the initial tables and mixes in the key, then
 * rewrites P and the S-boxes with the cipher itself, and finally stores the enciphered chaining
 * block. After that, the block functions and both CBC functions only read the state, so one
 * prepared state can serve any number of runs, and each run starts again from the same stored
 * chaining value.
 */
#include "core/Blowfish.h"

#include <algorithm>
#include <iterator>

namespace {

std::uint32_t Feistel(const BlowfishState& state, std::uint32_t x)
{
    // F splits x into four bytes, most significant first, one per S-box; the uint32_t additions
    // wrap modulo 2^32 as the cipher requires.
    const std::uint32_t a = state.s[0][x >> 24];
    const std::uint32_t b = state.s[1][(x >> 16) & 0xFF];
    const std::uint32_t c = state.s[2][(x >> 8) & 0xFF];
    const std::uint32_t d = state.s[3][x & 0xFF];
    return ((a + b) ^ c) + d;
}

std::uint32_t LoadBigEndian(const std::uint8_t* bytes)
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

void StoreBigEndian(std::uint32_t word, std::uint8_t* bytes)
{
    bytes[0] = static_cast<std::uint8_t>(word >> 24);
    bytes[1] = static_cast<std::uint8_t>(word >> 16);
    bytes[2] = static_cast<std::uint8_t>(word >> 8);
    bytes[3] = static_cast<std::uint8_t>(word);
}

bool IsWholeBlocks(std::size_t n)
{
    return n > 0 && n % 8 == 0;
}

}  // namespace

void BlowfishEncryptBlock(const BlowfishState& state, std::uint32_t& left, std::uint32_t& right)
{
    std::uint32_t l = left;
    std::uint32_t r = right;
    // Each round XORs the next P word into the left half, folds F of it into the right half, then
    // swaps; after 16 rounds the last swap is undone, and P[16] and P[17] whiten the two halves.
    for (int round = 0; round < 16; ++round) {
        l ^= state.p[round];
        r ^= Feistel(state, l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= state.p[16];
    l ^= state.p[17];
    left = l;
    right = r;
}

void BlowfishDecryptBlock(const BlowfishState& state, std::uint32_t& left, std::uint32_t& right)
{
    std::uint32_t l = left;
    std::uint32_t r = right;
    // The same network with the P words in reverse order: the rounds use P[17] down to P[2], and
    // P[1] and P[0] do the final whitening, so this exactly undoes BlowfishEncryptBlock.
    for (int round = 17; round > 1; --round) {
        l ^= state.p[round];
        r ^= Feistel(state, l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= state.p[1];
    l ^= state.p[0];
    left = l;
    right = r;
}

void BlowfishInit(BlowfishState& state, const std::uint8_t* key, std::size_t keyLength, std::uint32_t chainBlockLeft,
                  std::uint32_t chainBlockRight)
{
    std::copy(std::begin(BlowfishInitialP), std::end(BlowfishInitialP), std::begin(state.p));
    for (int box = 0; box < 4; ++box) {
        std::copy(std::begin(BlowfishInitialS[box]), std::end(BlowfishInitialS[box]), std::begin(state.s[box]));
    }

    // The key, taken cyclically and most significant byte first, goes into the P-array.
    std::size_t next = 0;
    for (std::uint32_t& word : state.p) {
        std::uint32_t data = 0;
        for (int byte = 0; byte < 4; ++byte) {
            // With a 16-byte key the 18 words take 72 bytes, so the key is read four and a half
            // times over; a keyLength of 0 reads no key byte and XORs zeros instead of taking a
            // modulo by zero.
            data = (data << 8) | (keyLength > 0 ? key[next] : 0);
            next = keyLength > 0 ? (next + 1) % keyLength : 0;
        }
        word ^= data;
    }

    // Then the cipher, as far as it is built, replaces its own tables two words at a time.
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    // Each encryption already uses the words replaced before it, so the order is fixed: 9 blocks
    // for P and 512 for the S-boxes, 521 in all, each chained from the previous output and
    // starting from the zero block.
    for (int i = 0; i < 18; i += 2) {
        BlowfishEncryptBlock(state, left, right);
        state.p[i] = left;
        state.p[i + 1] = right;
    }
    for (auto& box : state.s) {
        for (int i = 0; i < 256; i += 2) {
            BlowfishEncryptBlock(state, left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }

    state.chainLeft = chainBlockLeft;
    state.chainRight = chainBlockRight;
    // It is enciphered only after the whole schedule, so the stored chaining value depends on both
    // the chaining block and the key.
    BlowfishEncryptBlock(state, state.chainLeft, state.chainRight);
}

void BlowfishEncryptCbc(const BlowfishState& state, std::uint8_t* bytes, std::size_t n)
{
    if (!IsWholeBlocks(n)) {
        return;
    }
    // The chaining value is copied into locals, so the state stays untouched and every call starts
    // from the same chaining value.
    std::uint32_t chainLeft = state.chainLeft;
    std::uint32_t chainRight = state.chainRight;
    for (std::size_t offset = 0; offset < n; offset += 8) {
        // Each plaintext block is XORed with the previous ciphertext block, or with the chaining
        // value for the first block, before it is encrypted.
        std::uint32_t left = LoadBigEndian(bytes + offset) ^ chainLeft;
        std::uint32_t right = LoadBigEndian(bytes + offset + 4) ^ chainRight;
        BlowfishEncryptBlock(state, left, right);
        StoreBigEndian(left, bytes + offset);
        StoreBigEndian(right, bytes + offset + 4);
        chainLeft = left;
        chainRight = right;
    }
}

void BlowfishDecryptCbc(const BlowfishState& state, std::uint8_t* bytes, std::size_t n)
{
    if (!IsWholeBlocks(n)) {
        return;
    }
    std::uint32_t chainLeft = state.chainLeft;
    std::uint32_t chainRight = state.chainRight;
    for (std::size_t offset = 0; offset < n; offset += 8) {
        // The ciphertext is saved before the in-place write, because the next block must be XORed
        // with this ciphertext and not with the plaintext that overwrites it.
        const std::uint32_t cipherLeft = LoadBigEndian(bytes + offset);
        const std::uint32_t cipherRight = LoadBigEndian(bytes + offset + 4);
        std::uint32_t left = cipherLeft;
        std::uint32_t right = cipherRight;
        BlowfishDecryptBlock(state, left, right);
        StoreBigEndian(left ^ chainLeft, bytes + offset);
        StoreBigEndian(right ^ chainRight, bytes + offset + 4);
        chainLeft = cipherLeft;
        chainRight = cipherRight;
    }
}
