/*
 * Test helpers that read and write registry values and files through the raw Win32 calls, so
 * results from the code under test are checked without going through that code. ReadStored fills a
 * StoredValue, and its Text and Number methods reinterpret the stored bytes. The Store functions
 * all go through one writer, which makes a failed key creation a fatal assertion.
 * DecipheredCaptureText reads a file whole, decrypts it in place with a freshly initialised
 * capture cipher and strips its padding.
 */
#include "StoredValues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "core/Blowfish.h"
#include "core/CaptureFileCipher.h"
#include "core/CaptureFileFormat.h"

// Strips only one trailing NUL. A value stored with none keeps all its bytes, and for "ab\0\0"
// Text gives "ab\0".
std::string StoredValue::Text() const
{
    std::string text = data;
    if (!text.empty() && text.back() == '\0') {
        text.pop_back();
    }
    return text;
}

// Returns 0 unless exactly four bytes were stored, so a missing value, a string or an eight-byte
// value all read as 0.
DWORD StoredValue::Number() const
{
    DWORD number = 0;
    if (data.size() == sizeof number) {
        std::memcpy(&number, data.data(), sizeof number);
    }
    return number;
}

StoredValue ReadStored(HKEY root, const std::string& key, const std::string& name)
{
    StoredValue stored;
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        return stored;
    }
    DWORD size = 0;
    // The first query asks only for the size, and the second reads into a buffer of that size. If
    // the value grew in between, the second call fails and exists stays false.
    if (RegQueryValueExA(opened, name.c_str(), nullptr, &stored.type, nullptr, &size) == ERROR_SUCCESS) {
        std::string data(size, '\0');
        if (RegQueryValueExA(opened, name.c_str(), nullptr, &stored.type, reinterpret_cast<BYTE*>(data.data()),
                             &size) == ERROR_SUCCESS) {
            stored.exists = true;
            // The second call updates size to the bytes actually copied, which can be fewer than
            // the buffer holds.
            stored.data = data.substr(0, size);
        }
    }
    RegCloseKey(opened);
    return stored;
}

namespace {

void Store(HKEY root, const std::string& key, const std::string& name, DWORD type, const std::string& bytes)
{
    HKEY created = nullptr;
    // An ASSERT inside a void helper returns only from Store, not from the calling test, so the
    // test goes on after a failure.
    ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &created, nullptr),
              ERROR_SUCCESS)
        << key;
    EXPECT_EQ(RegSetValueExA(created, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                             static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS)
        << key << " / " << name;
    RegCloseKey(created);
}

}  // namespace

void StoreString(HKEY root, const std::string& key, const std::string& name, const std::string& text, DWORD type)
{
    // Passes the terminating NUL along, so storing "ab" writes three bytes.
    Store(root, key, name, type, std::string(text.c_str(), text.size() + 1));
}

void StoreDword(HKEY root, const std::string& key, const std::string& name, DWORD number)
{
    Store(root, key, name, REG_DWORD, std::string(reinterpret_cast<const char*>(&number), sizeof number));
}

void StoreRaw(HKEY root, const std::string& key, const std::string& name, DWORD type, const std::string& bytes)
{
    Store(root, key, name, type, bytes);
}

void DeleteStored(HKEY root, const std::string& key, const std::string& name)
{
    HKEY opened = nullptr;
    // Failures to open the key or delete the value are ignored, so deleting something absent does
    // nothing.
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_SET_VALUE, &opened) == ERROR_SUCCESS) {
        RegDeleteValueA(opened, name.c_str());
        RegCloseKey(opened);
    }
}

void DeleteKeyTree(HKEY root, const std::string& key)
{
    RegDeleteTreeA(root, key.c_str());
}

bool FileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector rather than an error.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(file.good()) << path;
}

void RemoveFile(const std::string& path)
{
    // Clears read-only first so the delete can succeed. The path may be a file or an empty folder;
    // whichever call does not match it simply fails.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
    RemoveDirectoryA(path.c_str());
}

std::string DecipheredCaptureText(const std::string& path)
{
    std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    BlowfishState state;
    InitCaptureFileCipher(state);
    BlowfishDecryptCbc(state, bytes.data(), bytes.size());
    return std::string(UnpadCaptureText(bytes.data(), bytes.size()));
}
