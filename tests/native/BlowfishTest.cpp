/*
 * Checks the Blowfish block cipher and the capture file cipher built on it, through table spot
 * checks, published ECB and CBC vectors, keys of 1 to 24 bytes, short buffers, hex decoding of
 * build settings and a byte-for-byte comparison with the openssl command-line tool. Blocks travel
 * as 64-bit numbers split into the two 32-bit halves that the block functions take, with the left
 * half high. The CBC functions chain through chainLeft and chainRight in the state, which the
 * capture cipher seeds by enciphering its chaining block under its key.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/Blowfish.h"
#include "core/CaptureFileCipher.h"

namespace {

std::vector<std::uint8_t> Hex(const std::string& hex)
{
    std::vector<std::uint8_t> bytes;
    // Reads two digits per byte; an odd trailing digit is dropped rather than read as half a byte.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

std::string ToHex(const std::vector<std::uint8_t>& bytes)
{
    std::string hex;
    char digits[3];
    for (const std::uint8_t byte : bytes) {
        // Upper-case digits, to match the vectors; the buffer of 3 holds two digits and the
        // terminator.
        std::snprintf(digits, sizeof digits, "%02X", byte);
        hex += digits;
    }
    return hex;
}

std::uint64_t Block(const std::string& hex)
{
    // The whole 16-digit vector becomes one block with its first byte in the high bits.
    return std::stoull(hex, nullptr, 16);
}

BlowfishState StateFor(const std::vector<std::uint8_t>& key)
{
    BlowfishState state;
    BlowfishInit(state, key.data(), key.size(), 0, 0);
    return state;
}

std::uint64_t Encrypt(const BlowfishState& state, std::uint64_t block)
{
    // 0x0123456789ABCDEF splits into left 0x01234567 and right 0x89ABCDEF and is rebuilt the same
    // way after the block call.
    std::uint32_t left = static_cast<std::uint32_t>(block >> 32);
    std::uint32_t right = static_cast<std::uint32_t>(block);
    BlowfishEncryptBlock(state, left, right);
    return (std::uint64_t{left} << 32) | right;
}

std::uint64_t Decrypt(const BlowfishState& state, std::uint64_t block)
{
    std::uint32_t left = static_cast<std::uint32_t>(block >> 32);
    std::uint32_t right = static_cast<std::uint32_t>(block);
    BlowfishDecryptBlock(state, left, right);
    return (std::uint64_t{left} << 32) | right;
}

TEST(Blowfish, InitialTablesAreTheDigitsOfPi)
{
    EXPECT_EQ(BlowfishInitialP[0], 0x243F6A88u);
    EXPECT_EQ(BlowfishInitialP[17], 0x8979FB1Bu);
    EXPECT_EQ(BlowfishInitialS[0][0], 0xD1310BA6u);
    // Spot checks the first and last P entry and the first and last S-box word, which would catch
    // a table that is shifted or cut short.
    EXPECT_EQ(BlowfishInitialS[3][255], 0x3AC372E6u);
}

// Eric Young's published known-answer vectors for 8-byte keys.
TEST(Blowfish, EcbKnownAnswers)
{
    struct Case {
        const char* key;
        const char* clear;
        const char* cipher;
    };
    const Case cases[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
        {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
        {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
        {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
        {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
        {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
        {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
        {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
        {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
        {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
        {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
        {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
        {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
        {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
        {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
        {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
        {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
        {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
        {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
        {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
        {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
        {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
        {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
        {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
        {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
        {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
    };
    // Each vector is checked both ways under one state, so decryption must invert encryption.
    for (const Case& c : cases) {
        const BlowfishState state = StateFor(Hex(c.key));
        EXPECT_EQ(Encrypt(state, Block(c.clear)), Block(c.cipher)) << c.key;
        EXPECT_EQ(Decrypt(state, Block(c.cipher)), Block(c.clear)) << c.key;
    }
}

// The published key-schedule vectors: one clear block under keys of 1 to 24 bytes, so every key
// length that does not divide the P-array evenly is covered too.
TEST(Blowfish, VariableKeyLengthKnownAnswers)
{
    const std::string keyBytes = "F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677";
    const char* ciphers[] = {
        "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05",
        "B39E44481BDB1E6E", "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82",
        "15750E7A4F4EC577", "122BA70B3AB64AE0", "3A833C9AFFC537F6", "9409DA87A90F6BF2",
        "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F", "93142887EE3BE15C",
        "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
        "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
    };
    for (std::size_t length = 1; length <= 24; ++length) {
        // Key length n takes the first 2n hex digits; for n = 3 the key is F0E1D2 and the block
        // must encipher to E9C2B70A1BC65CF3.
        const BlowfishState state = StateFor(Hex(keyBytes.substr(0, 2 * length)));
        EXPECT_EQ(Encrypt(state, Block("FEDCBA9876543210")), Block(ciphers[length - 1])) << length;
    }
}

// Eric Young's published CBC vector: 16-byte key, 8-byte initial vector, 32 bytes.
TEST(Blowfish, CbcKnownAnswer)
{
    const std::vector<std::uint8_t> key = Hex("0123456789ABCDEFF0E1D2C3B4A59687");
    BlowfishState state;
    BlowfishInit(state, key.data(), key.size(), 0, 0);
    // Set after BlowfishInit, so the CBC run starts from these words whatever Init left in them.
    state.chainLeft = 0xFEDCBA98;
    state.chainRight = 0x76543210;

    const std::string clearHex = "37363534333231204E6F77206973207468652074696D6520666F722000000000";
    const std::string cipherHex = "6B77B4D63006DEE605B156E27403979358DEB9E7154616D959F1652BD5FF92CC";
    std::vector<std::uint8_t> bytes = Hex(clearHex);
    BlowfishEncryptCbc(state, bytes.data(), bytes.size());
    EXPECT_EQ(ToHex(bytes), cipherHex);
    // Decryption reuses the same state right after encryption and must still give back the clear
    // bytes.
    BlowfishDecryptCbc(state, bytes.data(), bytes.size());
    EXPECT_EQ(ToHex(bytes), clearHex);
}

TEST(Blowfish, CbcLeavesPartialBlocksAlone)
{
    BlowfishState state;
    InitCaptureFileCipher(state);
    // None of these lengths is a multiple of 8, and the whole buffer comes back unchanged,
    // including the first full block of the 9- and 15-byte buffers.
    for (const std::size_t n : {1u, 7u, 9u, 15u}) {
        std::vector<std::uint8_t> bytes(n, 0x41);
        BlowfishEncryptCbc(state, bytes.data(), n);
        EXPECT_EQ(bytes, std::vector<std::uint8_t>(n, 0x41)) << n;
        BlowfishDecryptCbc(state, bytes.data(), n);
        EXPECT_EQ(bytes, std::vector<std::uint8_t>(n, 0x41)) << n;
    }
    // A null buffer of length 0 must be accepted in both directions.
    BlowfishEncryptCbc(state, nullptr, 0);
    BlowfishDecryptCbc(state, nullptr, 0);
}

TEST(CaptureFileCipher, BuildSettingsAreDecodedAsHex)
{
    // Exactly two digits per byte in either case are accepted; a short, long or non-hex string
    // gives an empty optional.
    EXPECT_EQ(HexToBytes<2>("0aFf"), (std::array<std::uint8_t, 2>{0x0A, 0xFF}));
    EXPECT_FALSE(HexToBytes<2>("0aF").has_value());
    EXPECT_FALSE(HexToBytes<2>("0aFg").has_value());
    EXPECT_FALSE(HexToBytes<2>("0aFf0").has_value());

    // InitCaptureFileCipher must equal a plain BlowfishInit with the capture key, plus a chaining
    // value made by enciphering the chaining block once under that key.
    const CaptureFileKeyBytes key = CaptureFileKey();
    const CaptureFileChainBlock chain = CaptureFileChainBlockWords();
    BlowfishState state;
    InitCaptureFileCipher(state);
    BlowfishState expected;
    BlowfishInit(expected, key.data(), key.size(), 0, 0);
    std::uint32_t left = chain.left;
    std::uint32_t right = chain.right;
    BlowfishEncryptBlock(expected, left, right);
    EXPECT_EQ(state.chainLeft, left);
    EXPECT_EQ(state.chainRight, right);
}

// An independent implementation must agree on the capture file's exact bytes. OpenSSL's bf-cbc
// takes the initial chaining value itself as its -iv: our chaining block enciphered under the key.
class OpenSslCrossCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is named by process id so that separate test processes do not share files.
        folder = std::filesystem::temp_directory_path() /
                 ("veltrane-bf-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // If openssl cannot even report its version, the whole fixture is skipped rather than
        // failed.
        if (std::system(("openssl version >" + Quoted(folder / "version.txt") + " 2>&1").c_str()) != 0) {
            GTEST_SKIP() << "openssl is not installed: the OpenSSL cross-check is skipped";
        }
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

    // Runs openssl bf-cbc over the bytes; nothing when openssl cannot do bf-cbc.
    std::optional<std::vector<std::uint8_t>> OpenSsl(const std::vector<std::uint8_t>& input, const std::string& keyHex,
                                                     const std::string& ivHex, bool decrypt)
    {
        const auto in = folder / "in.bin";
        const auto out = folder / "out.bin";
        // The unnamed stream is closed at the end of this statement, so the input is on disk
        // before openssl runs.
        std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(input.data()),
                                                  static_cast<std::streamsize>(input.size()));
        // -nopad keeps the output the same length as the input, and bf-cbc is loaded through the
        // legacy provider alongside the default one; stderr goes to a file so a failure prints
        // nothing.
        const std::string command = std::string("openssl enc -bf-cbc -provider legacy -provider default") +
                                    (decrypt ? " -d" : "") + " -nopad -K " + keyHex + " -iv " + ivHex + " -in " +
                                    Quoted(in) + " -out " + Quoted(out) + " 2>" + Quoted(folder / "err.txt");
        // A nonzero exit gives nothing back, and the caller then skips the test.
        if (std::system(command.c_str()) != 0) {
            return std::nullopt;
        }
        std::ifstream file(out, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
    }

    std::filesystem::path folder;
};

TEST_F(OpenSslCrossCheck, CaptureCipherMatchesOpenSslBfCbc)
{
    const CaptureFileKeyBytes key = CaptureFileKey();
    BlowfishState state;
    InitCaptureFileCipher(state);
    char iv[17];
    // Sixteen digits and a terminator: the enciphered chaining words, left first, serve as
    // openssl's iv.
    std::snprintf(iv, sizeof iv, "%08X%08X", state.chainLeft, state.chainRight);

    std::vector<std::uint8_t> clear;
    // 200 bytes is 25 whole blocks, so no partial tail is left out; i * 37 + 11 wraps modulo 256
    // to vary the bytes.
    for (int i = 0; i < 200; ++i) {
        clear.push_back(static_cast<std::uint8_t>(i * 37 + 11));
    }
    std::vector<std::uint8_t> ours = clear;
    BlowfishEncryptCbc(state, ours.data(), ours.size());

    const auto theirs = OpenSsl(clear, ToHex({key.begin(), key.end()}), iv, false);
    if (!theirs) {
        GTEST_SKIP() << "openssl cannot run bf-cbc here (legacy provider missing?): cross-check skipped";
    }
    EXPECT_EQ(ToHex(*theirs), ToHex(ours));

    // openssl must decrypt our ciphertext back to the clear bytes, which checks the other
    // direction against it.
    const auto back = OpenSsl(ours, ToHex({key.begin(), key.end()}), iv, true);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, clear);
}

}  // namespace
