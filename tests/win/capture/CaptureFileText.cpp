/*
 * The capture file's bytes are read, deciphered in place with Blowfish in CBC mode from the state
 * InitCaptureFileCipher prepares, and returned with the padding removed.
 */
#include "CaptureFileText.h"

#include <cstdint>
#include <vector>

#include "core/Blowfish.h"
#include "core/CaptureFileCipher.h"
#include "core/CaptureFileFormat.h"
#include "TempFiles.h"

std::string DecipheredCaptureText(const std::string& path)
{
    std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    BlowfishState state;
    InitCaptureFileCipher(state);
    BlowfishDecryptCbc(state, bytes.data(), bytes.size());
    return std::string(UnpadCaptureText(bytes.data(), bytes.size()));
}
