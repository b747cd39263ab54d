/*
 * Exercises the low-level registry read and write helpers against the live registry. Each test
 * stores raw bytes under a ScratchKey with the RawRegistry helpers, calls one helper, and checks
 * both the returned status and the output argument. The output is preset to a sentinel, so a
 * failing call can be seen to leave it untouched. Writes are checked by reading the stored type
 * and bytes back raw. The last test restricts keys through their security descriptor and expects
 * the Windows status to pass through unchanged.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "win32/RegistryPrimitives.h"
#include "RawRegistry.h"
#include "ScratchKey.h"

namespace {

using namespace std::string_literals;

// Returns the number's four bytes in the machine's own byte order. That is the form REG_DWORD data
// takes when passed to SetRawValue or compared with GetRawValue's bytes.
std::string Dword(DWORD number)
{
    return std::string(reinterpret_cast<const char*>(&number), sizeof number);
}

// One row of the ReadRegString table. The value is written through the UTF-16 call with exactly
// byteCount bytes, so the count decides whether the terminating NUL, or even part of the text, is
// stored at all.
struct StringCase {
    const char* what;
    DWORD type;
    std::wstring text;  // stored through the UTF-16 call, byteCount bytes of it
    DWORD byteCount;
    LONG status;
    std::string expected;  // "unchanged" when the text must not be assigned
};

TEST(ReadRegString, ValueShapes)
{
    // 4095 characters plus the NUL fill 4096 UTF-16 units, 8192 bytes. One character more, 8194
    // bytes, must give ERROR_MORE_DATA and leave the output as it was.
    const std::wstring max(4095, L'm');
    // 102400 characters, far past that limit; its byte count is two per character plus two for the
    // NUL.
    const std::wstring long100k(100 * 1024, L'L');
    // Byte counts include the NUL: "Microsoft Access" is 16 characters, so 17 units and 34 bytes.
    // "ab\0cd" stores 6 units (12 bytes), but only "ab" is expected, because reading stops at the
    // first NUL. REG_MULTI_SZ is refused with ERROR_INVALID_DATA rather than read as its first
    // string.
    const StringCase cases[] = {
        {"plain", REG_SZ, L"Microsoft Access", 34, ERROR_SUCCESS, "Microsoft Access"},
        {"expand stays unexpanded", REG_EXPAND_SZ, L"%ProgramFiles%\\x", 34, ERROR_SUCCESS, "%ProgramFiles%\\x"},
        {"no bytes", REG_SZ, L"", 0, ERROR_SUCCESS, ""},
        {"only NUL", REG_SZ, L"", 2, ERROR_SUCCESS, ""},
        {"embedded NUL", REG_SZ, L"ab\0cd"s, 12, ERROR_SUCCESS, "ab"},
        {"multi string", REG_MULTI_SZ, L"a\0b\0"s, 10, ERROR_INVALID_DATA, "unchanged"},
        {"4095 characters", REG_SZ, max, 8192, ERROR_SUCCESS, std::string(4095, 'm')},
        {"4096 characters", REG_SZ, max + L"m", 8194, ERROR_MORE_DATA, "unchanged"},
        {"100 KB", REG_SZ, long100k, static_cast<DWORD>(long100k.size() * 2 + 2), ERROR_MORE_DATA, "unchanged"},
    };
    for (const StringCase& c : cases) {
        ScratchKey key(HKEY_CURRENT_USER, "ReadRegString");
        // byteCount, not the text's length, sets how much is stored.
        SetRawValueW(key.Root(), key.Path(), L"Value", c.type, c.text, c.byteCount);
        // Rows whose expected text is "unchanged" thereby prove that the failing call never
        // assigned the output.
        std::string text = "unchanged";
        EXPECT_EQ(ReadRegString(key.Root(), key.Path().c_str(), "Value", text), c.status) << c.what;
        EXPECT_EQ(text, c.expected) << c.what;
    }
}

// Data without its terminating NUL is wrong data. Wine's (and, with room to spare, Windows')
// RegQueryValueExA hands over such a string with a NUL appended, so what ReadRegString can see is
// taken from the ANSI call itself; the rule for data that really ends without NUL is pinned down
// by the portable tests of StringFromRegistryData.
TEST(ReadRegString, StringStoredWithoutNul)
{
    ScratchKey key(HKEY_CURRENT_USER, "ReadRegStringNoNul");
    // Both texts are stored without a terminating NUL: 3 units (6 bytes) and 5 units (10 bytes).
    for (const std::wstring& text : {std::wstring(L"abc"), std::wstring(L"ab\0cd", 5)}) {
        SetRawValueW(key.Root(), key.Path(), L"Value", REG_SZ, text, static_cast<DWORD>(text.size() * 2));
        const RawValue delivered = GetRawValue(key.Root(), key.Path(), "Value");
        ASSERT_EQ(delivered.status, ERROR_SUCCESS);
        ASSERT_FALSE(delivered.bytes.empty());
        // If the delivered bytes end in NUL, ReadRegString must succeed with the text up to the
        // first NUL (c_str stops there, so "ab\0cd" gives "ab"). Otherwise it must fail with
        // ERROR_INVALID_DATA and leave text8 alone.
        const bool terminated = delivered.bytes.back() == '\0';
        std::string text8 = "unchanged";
        EXPECT_EQ(ReadRegString(key.Root(), key.Path().c_str(), "Value", text8),
                  terminated ? ERROR_SUCCESS : ERROR_INVALID_DATA);
        EXPECT_EQ(text8, terminated ? std::string(delivered.bytes.c_str()) : "unchanged");
    }
}

TEST(ReadRegString, WrongTypesMissingAndDefault)
{
    ScratchKey key(HKEY_LOCAL_MACHINE, "ReadRegStringTypes");
    SetRawValue(key.Root(), key.Path(), "Number", REG_DWORD, Dword(7));
    // Bytes that would read as the string "a" but are typed REG_BINARY: the type, not the content,
    // decides.
    SetRawValue(key.Root(), key.Path(), "Binary", REG_BINARY, "a\0"s);
    // Stored under the empty name, which is the key's default value.
    SetRawValue(key.Root(), key.Path(), "", REG_SZ, "default text\0"s);
    // Here the field named key holds a value name; the value field is unused and left nullptr in
    // every row.
    const struct {
        const char* key;
        const char* value;
        LONG status;
        const char* text;
    } cases[] = {
        {"Number", nullptr, ERROR_INVALID_DATA, "unchanged"},
        {"Binary", nullptr, ERROR_INVALID_DATA, "unchanged"},
        {"Missing", nullptr, ERROR_FILE_NOT_FOUND, "unchanged"},
        {"", nullptr, ERROR_SUCCESS, "default text"},
    };
    for (const auto& c : cases) {
        std::string text = "unchanged";
        EXPECT_EQ(ReadRegString(key.Root(), key.Path().c_str(), c.key, text), c.status) << c.key;
        EXPECT_EQ(text, c.text) << c.key;
    }
    // A missing key rather than a missing value: the open fails first with the same
    // ERROR_FILE_NOT_FOUND, and the output keeps its sentinel.
    std::string text = "unchanged";
    EXPECT_EQ(ReadRegString(key.Root(), key.Below("Missing").c_str(), "", text), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(text, "unchanged");
}

TEST(ReadRegDword, ValueShapes)
{
    ScratchKey key(HKEY_CURRENT_USER, "ReadRegDword");
    SetRawValue(key.Root(), key.Path(), "Four", REG_DWORD, Dword(0x12345678));
    SetRawValue(key.Root(), key.Path(), "Max", REG_DWORD, Dword(0xFFFFFFFF));
    SetRawValue(key.Root(), key.Path(), "Short", REG_DWORD, "\x01\x02"s);
    SetRawValue(key.Root(), key.Path(), "Empty", REG_DWORD, ""s);
    // An 8-byte REG_QWORD is expected as ERROR_MORE_DATA, too large for the 4-byte output, rather
    // than as a wrong type.
    SetRawValue(key.Root(), key.Path(), "Qword", REG_QWORD, "\1\0\0\0\0\0\0\0"s);
    SetRawValue(key.Root(), key.Path(), "Text", REG_SZ, "1\0"s);
    // Four bytes that would make a valid number, but typed REG_BINARY, are still refused.
    SetRawValue(key.Root(), key.Path(), "Binary4", REG_BINARY, "\1\0\0\0"s);
    const struct {
        const char* value;
        LONG status;
        DWORD number;
    } cases[] = {
        {"Four", ERROR_SUCCESS, 0x12345678},
        {"Max", ERROR_SUCCESS, 0xFFFFFFFF},
        // Fewer than 4 bytes would leave the upper bytes undefined: wrong data, not a number.
        {"Short", ERROR_INVALID_DATA, 99},
        {"Empty", ERROR_INVALID_DATA, 99},
        {"Qword", ERROR_MORE_DATA, 99},
        {"Text", ERROR_INVALID_DATA, 99},
        {"Binary4", ERROR_INVALID_DATA, 99},
        {"Missing", ERROR_FILE_NOT_FOUND, 99},
    };
    for (const auto& c : cases) {
        // Every failing row expects 99 back, so a failed read never writes the output.
        DWORD number = 99;
        EXPECT_EQ(ReadRegDword(key.Root(), key.Path().c_str(), c.value, number), c.status) << c.value;
        EXPECT_EQ(number, c.number) << c.value;
    }
}

TEST(WriteRegString, CreateFlag)
{
    ScratchKey key(HKEY_CURRENT_USER, "WriteRegString");
    const std::string deep = key.Below("a\\b\\c");
    // Anything but 1 only opens, so a missing key stays missing.
    for (int create : {0, 2, -1}) {
        // An open-only call reports the missing path as ERROR_FILE_NOT_FOUND, and not even the top
        // of the path is created.
        EXPECT_EQ(WriteRegString(key.Root(), deep.c_str(), "V", "x", create), ERROR_FILE_NOT_FOUND) << create;
        EXPECT_FALSE(KeyExists(key.Root(), key.Path())) << create;
    }
    // create == 1 makes all the missing levels of a\b\c in one call.
    EXPECT_EQ(WriteRegString(key.Root(), deep.c_str(), "V", "text", 1), ERROR_SUCCESS);
    RawValue written = GetRawValue(key.Root(), deep, "V");
    EXPECT_EQ(written.type, static_cast<DWORD>(REG_SZ));
    // Stored as REG_SZ with its NUL included: "text" takes 5 bytes.
    EXPECT_EQ(written.bytes, "text\0"s);
    // Now the key exists, and opening it is enough.
    EXPECT_EQ(WriteRegString(key.Root(), deep.c_str(), "V", "", 0), ERROR_SUCCESS);
    // An empty string still stores its NUL, one byte.
    EXPECT_EQ(GetRawValue(key.Root(), deep, "V").bytes, "\0"s);
}

TEST(WriteRegString, NullValueWritesNothing)
{
    ScratchKey key(HKEY_CURRENT_USER, "WriteRegStringNull");
    // A null text is refused with ERROR_INVALID_DATA and no value appears, even though create is
    // 1.
    EXPECT_EQ(WriteRegString(key.Root(), key.Path().c_str(), "V", nullptr, 1), ERROR_INVALID_DATA);
    EXPECT_EQ(GetRawValue(key.Root(), key.Path(), "V").status, ERROR_FILE_NOT_FOUND);
    // The open comes first: a missing key reports its own status.
    EXPECT_EQ(WriteRegString(key.Root(), key.Below("none").c_str(), "V", nullptr, 0), ERROR_FILE_NOT_FOUND);
}

TEST(WriteRegString, LongTextRoundTrip)
{
    ScratchKey key(HKEY_LOCAL_MACHINE, "WriteRegStringLong");
    // 100 KB, well past the 4095-character limit of reading; writing has no such limit and stores
    // the bytes plus one NUL.
    const std::string longText(100 * 1024, 'q');
    EXPECT_EQ(WriteRegString(key.Root(), key.Path().c_str(), "Long", longText.c_str(), 1), ERROR_SUCCESS);
    EXPECT_EQ(GetRawValue(key.Root(), key.Path(), "Long").bytes, longText + '\0');
}

TEST(WriteRegDword, CreatesThePath)
{
    ScratchKey key(HKEY_CURRENT_USER, "WriteRegDword");
    const std::string deep = key.Below("x\\y");
    // 4294967295 is 0xFFFFFFFF, the largest DWORD, and must survive the write and the read
    // unchanged. The missing levels x\y are created without any create flag.
    EXPECT_EQ(WriteRegDword(key.Root(), deep.c_str(), "N", 4294967295u), ERROR_SUCCESS);
    const RawValue written = GetRawValue(key.Root(), deep, "N");
    EXPECT_EQ(written.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(written.bytes, Dword(0xFFFFFFFF));
    DWORD number = 0;
    EXPECT_EQ(ReadRegDword(key.Root(), deep.c_str(), "N", number), ERROR_SUCCESS);
    EXPECT_EQ(number, 4294967295u);
}

TEST(ReadFirstRegValue, Cases)
{
    ScratchKey key(HKEY_CURRENT_USER, "ReadFirstRegValue");
    SetRawValue(key.Root(), key.Below("Named"), "Path", REG_SZ, "C:\\x\0"s);
    SetRawValue(key.Root(), key.Below("Default"), "", REG_DWORD, Dword(3));
    // 65 bytes, one more than the 64-byte buffer below, so reading it must give ERROR_MORE_DATA.
    SetRawValue(key.Root(), key.Below("Big"), "Big", REG_BINARY, std::string(65, 'b'));
    CreateKey(key.Root(), key.Below("Empty"));

    std::string name = "unchanged";
    BYTE data[64] = {};
    // size goes in as the buffer's capacity and comes back as the byte count read, so it is reset
    // before each later call.
    DWORD size = sizeof data;
    DWORD type = 0;
    EXPECT_EQ(ReadFirstRegValue(key.Root(), key.Below("Named").c_str(), name, data, size, type), ERROR_SUCCESS);
    EXPECT_EQ(name, "Path");
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // The returned size includes the stored NUL: 5 bytes for "C:\x".
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), "C:\\x\0"s);

    size = sizeof data;
    EXPECT_EQ(ReadFirstRegValue(key.Root(), key.Below("Default").c_str(), name, data, size, type), ERROR_SUCCESS);
    // The default value reports an empty name, and its REG_DWORD comes back as 4 bytes.
    EXPECT_EQ(name, "");
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(size, 4u);

    const struct {
        const char* key;
        LONG status;
    } failures[] = {{"Big", ERROR_MORE_DATA}, {"Empty", ERROR_NO_MORE_ITEMS}, {"Missing", ERROR_FILE_NOT_FOUND}};
    for (const auto& c : failures) {
        name = "unchanged";
        size = sizeof data;
        EXPECT_EQ(ReadFirstRegValue(key.Root(), key.Below(c.key).c_str(), name, data, size, type), c.status) << c.key;
        // On every failure the name keeps its sentinel.
        EXPECT_EQ(name, "unchanged") << c.key;
    }
}

TEST(EnsureUserKey, CreatesOnlyWhatIsMissing)
{
    ScratchKey key(HKEY_CURRENT_USER, "EnsureUserKey");
    const std::string deep = key.Below("Office\\12.0\\Access");
    // EnsureUserKey takes no root; the result is checked under HKEY_CURRENT_USER, with all three
    // missing levels created.
    EXPECT_EQ(EnsureUserKey(deep.c_str()), ERROR_SUCCESS);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, deep));
    SetRawValue(HKEY_CURRENT_USER, deep, "Kept", REG_SZ, "yes\0"s);
    // A second call on the now existing key must leave its values in place.
    EXPECT_EQ(EnsureUserKey(deep.c_str()), ERROR_SUCCESS);
    EXPECT_EQ(GetRawValue(HKEY_CURRENT_USER, deep, "Kept").bytes, "yes\0"s);
}

}  // namespace

namespace {

// Windows' own refusals come back unchanged, and a write that Windows refuses leaves the value as
// it was: the callers that read a value back after writing rely on both.
TEST(RegistryPrimitives, AccessDeniedPassesThrough)
{
    ScratchKey key(HKEY_CURRENT_USER, "PrimitivesDenied");
    SetRawValue(key.Root(), key.Below("ReadOnly"), "S", REG_SZ, "kept\0"s);
    SetRawValue(key.Root(), key.Below("ReadOnly"), "N", REG_DWORD, Dword(7));
    CreateKey(key.Root(), key.Below("Closed"));
    // Readable only; and closed to everything but the listing the clean-up needs.
    ASSERT_EQ(SetKeySecurity(key.Root(), key.Below("ReadOnly"), "D:(A;;KR;;;WD)"), ERROR_SUCCESS);
    ASSERT_EQ(SetKeySecurity(key.Root(), key.Below("Closed"), "D:(A;;0x40008;;;WD)"), ERROR_SUCCESS);
    const std::string readOnly = key.Below("ReadOnly");
    const std::string closed = key.Below("Closed");

    // Even with create 1, a readable key that refuses writing gives ERROR_ACCESS_DENIED rather
    // than being created anew.
    for (int create : {0, 1}) {
        EXPECT_EQ(WriteRegString(key.Root(), readOnly.c_str(), "S", "new", create), ERROR_ACCESS_DENIED) << create;
    }
    EXPECT_EQ(WriteRegDword(key.Root(), readOnly.c_str(), "N", 8), ERROR_ACCESS_DENIED);
    std::string text;
    // Read back: the refused writes left "kept" and 7 in place.
    EXPECT_EQ(ReadRegString(key.Root(), readOnly.c_str(), "S", text), ERROR_SUCCESS);
    EXPECT_EQ(text, "kept");
    DWORD number = 0;
    EXPECT_EQ(ReadRegDword(key.Root(), readOnly.c_str(), "N", number), ERROR_SUCCESS);
    EXPECT_EQ(number, 7u);
    // A key that can be read is there already: nothing to create.
    EXPECT_EQ(EnsureUserKey(readOnly.c_str()), ERROR_SUCCESS);

    text = "unchanged";
    // The closed key can't be opened for reading, so each reader passes Windows'
    // ERROR_ACCESS_DENIED through and leaves its output as it was.
    EXPECT_EQ(ReadRegString(key.Root(), closed.c_str(), "S", text), ERROR_ACCESS_DENIED);
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(ReadRegDword(key.Root(), closed.c_str(), "N", number), ERROR_ACCESS_DENIED);
    std::string name = "unchanged";
    BYTE data[16] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    EXPECT_EQ(ReadFirstRegValue(key.Root(), closed.c_str(), name, data, size, type), ERROR_ACCESS_DENIED);
    EXPECT_EQ(name, "unchanged");
    // Neither opened for reading nor created: the creation's status.
    EXPECT_EQ(EnsureUserKey(closed.c_str()), ERROR_ACCESS_DENIED);
}

}  // namespace
