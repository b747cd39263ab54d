/*
 * Turns the build's hexadecimal key and chaining-block settings into bytes at compile time, then
 * uses them to set up a Blowfish state and encipher padded capture text.
 */
#include "core/CaptureFileCipher.h"

#include "BuildSettings.h"
#include "core/CaptureFileFormat.h"

namespace {

constexpr auto BuildKey = HexToBytes<16>(BuildSettings::CaptureFileKeyHex);
constexpr auto BuildChainBlock = HexToBytes<8>(BuildSettings::CaptureFileChainBlockHex);
// An invalid hexadecimal setting fails the build here, so the dereferences below never meet an
// empty optional.
static_assert(BuildKey.has_value(), "the capture file key must be 32 hexadecimal digits");
static_assert(BuildChainBlock.has_value(), "the capture file chaining block must be 16 hexadecimal digits");

constexpr std::uint32_t BigEndianWord(const std::array<std::uint8_t, 8>& bytes, std::size_t offset)
{
    return (std::uint32_t{bytes[offset]} << 24) | (std::uint32_t{bytes[offset + 1]} << 16) |
           (std::uint32_t{bytes[offset + 2]} << 8) | std::uint32_t{bytes[offset + 3]};
}

}  // namespace

CaptureFileKeyBytes CaptureFileKey()
{
    return *BuildKey;
}

CaptureFileChainBlock CaptureFileChainBlockWords()
{
    // Bytes 0 to 3 give the left word and bytes 4 to 7 the right word, most significant byte
    // first, matching the halves used by the CBC functions.
    return {BigEndianWord(*BuildChainBlock, 0), BigEndianWord(*BuildChainBlock, 4)};
}

void InitCaptureFileCipher(BlowfishState& state)
{
    const CaptureFileKeyBytes key = CaptureFileKey();
    const CaptureFileChainBlock chain = CaptureFileChainBlockWords();
    BlowfishInit(state, key.data(), key.size(), chain.left, chain.right);
}

std::vector<std::uint8_t> EncipherCaptureText(std::string_view text)
{
    std::vector<std::uint8_t> bytes = PadCaptureText(text);
    // Each call builds a fresh state of about 4 KiB on the stack and runs the full key schedule
    // again.
    BlowfishState state;
    InitCaptureFileCipher(state);
    BlowfishEncryptCbc(state, bytes.data(), bytes.size());
    return bytes;
}
