/*
 * Checks each path, error-text, folder and GUID helper against a direct Win32 or shell call made
 * here, or against a fixed rule. Two tests change process-wide state, TMP through
 * ScopedEnvironmentVariable and HKLM CommonFilesDir through CommonFilesDirValue. Each puts it back
 * before its checks end or when the holder goes. The file tests make their own folder under the
 * temporary folder and remove it at the end.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <shlobj.h>

#include <cctype>
#include <stdexcept>
#include <string>

#include "core/FilePath.h"
#include "win32/GuidText.h"
#include "win32/RegistryPrimitives.h"
#include "system/SpecialFolders.h"
#include "win32/SystemError.h"
#include "ScopedEnvironmentVariable.h"
#include "TempFiles.h"
#include "ThrowawayPrefix.h"
#include "win32/UniqueHandle.h"

namespace {

// Creates or truncates the file with the given attributes; the handle closes when `file` goes. A
// failed ASSERT here only returns from this helper, so the test goes on.
void MakeFile(const std::string& path, DWORD attributes)
{
    const FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr));
    ASSERT_NE(file.Get(), INVALID_HANDLE_VALUE) << path;
}

TEST(FilePath, IsExistingFile)
{
    // The result of CreateDirectoryA is ignored, so a folder left over from an earlier run does no
    // harm.
    const FilePath folder(TempFolder() + "VeltranePathsTest");
    CreateDirectoryA(folder.ToString().c_str(), nullptr);
    const FilePath plain = folder.Combine("plain.mdb");
    const FilePath hidden = folder.Combine("hidden.mdb");
    const FilePath readOnly = folder.Combine("readonly.mdb");
    MakeFile(plain.ToString(), FILE_ATTRIBUTE_NORMAL);
    MakeFile(hidden.ToString(), FILE_ATTRIBUTE_HIDDEN);
    MakeFile(readOnly.ToString(), FILE_ATTRIBUTE_READONLY);

    EXPECT_TRUE(plain.IsExistingFile());
    EXPECT_TRUE(hidden.IsExistingFile());
    EXPECT_TRUE(readOnly.IsExistingFile());
    EXPECT_FALSE(folder.IsExistingFile());
    // The folder with a trailing backslash must not count as a file either.
    EXPECT_FALSE(FilePath(folder.ToString() + "\\").IsExistingFile());
    EXPECT_FALSE(folder.Combine("missing.mdb").IsExistingFile());
    EXPECT_FALSE(FilePath("").IsExistingFile());

    // A read-only file cannot be deleted, so its attribute is cleared first.
    SetFileAttributesA(readOnly.ToString().c_str(), FILE_ATTRIBUTE_NORMAL);
    for (const FilePath& file : {plain, hidden, readOnly}) {
        DeleteFileA(file.ToString().c_str());
    }
    // RemoveDirectoryA only removes an empty folder, hence the deletes before it.
    RemoveDirectoryA(folder.ToString().c_str());
}

// The reference text, with the same flags and buffer size as SystemErrorText; "" when
// FormatMessageA returns 0.
std::string FormatMessageText(DWORD code)
{
    char buffer[4096] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        buffer, sizeof buffer, nullptr);
    return std::string(buffer, length);
}

TEST(SystemErrorText, IsFormatMessagesOwnTextWithItsLineEnd)
{
    const std::string missingFile = SystemErrorText(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missingFile, FormatMessageText(ERROR_FILE_NOT_FOUND));
    ASSERT_GE(missingFile.size(), 2u);
    EXPECT_EQ(missingFile.substr(missingFile.size() - 2), "\r\n");

    // Every system text, those with inserts like "%1" included, comes back as it stands.
    int withInserts = 0;
    // Codes 0 to 15999; a code with no system text is skipped, not compared.
    for (DWORD code = 0; code < 16000; ++code) {
        const std::string expected = FormatMessageText(code);
        if (expected.empty()) {
            continue;
        }
        EXPECT_EQ(SystemErrorText(code), expected) << code;
        withInserts += expected.find('%') != std::string::npos ? 1 : 0;
    }
    // Proves the scan really met texts with inserts, so the comparison above covered them.
    EXPECT_GT(withInserts, 0);
    // "%1 is not a valid Win32 application." and its kin: the insert stays as it stands.
    EXPECT_NE(SystemErrorText(ERROR_BAD_EXE_FORMAT).find("%1"), std::string::npos);
}

TEST(SystemErrorText, ThrowsWhenWindowsHasNoText)
{
    // A code the next line proves has no system text, so the throw below is the case under test.
    const DWORD unknown = 0x2000BEEF;
    ASSERT_EQ(FormatMessageText(unknown), "");
    try {
        SystemErrorText(unknown);
        // Reached only when SystemErrorText returned instead of throwing.
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Tried to get information about an error but FormatMessage failed.");
    }
}

TEST(SystemErrorText, LastErrorText)
{
    // Set right before the call, so nothing in between can overwrite the last error.
    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_EQ(LastErrorText(), FormatMessageText(ERROR_ACCESS_DENIED));
}

TEST(Folders, TemporaryFolderFollowsTmp)
{
    // The folder is created so that it exists while TMP names it; both functions are expected to
    // add the trailing backslash.
    const std::string own = TempFolder() + "Veltrane Own Temp";
    CreateDirectoryA(own.c_str(), nullptr);
    ScopedEnvironmentVariable tmp("TMP", own);

    EXPECT_EQ(TempDirectory(), own + "\\");
    EXPECT_EQ(TempPathOrEmpty(), own + "\\");

    // TMP goes back before the folder is removed and before the usual folder is read, so `usual`
    // is the real temporary folder.
    tmp.Restore();
    RemoveDirectoryA(own.c_str());
    const std::string usual = TempDirectory();
    EXPECT_EQ(usual.back(), '\\');
    EXPECT_EQ(TempPathOrEmpty(), usual);
}

// A temporary folder longer than a path may be: TempDirectory reports it, TempPathOrEmpty gives "".
// Windows answers with the size it would need, Wine with 0 and an error code; each has its own
// message.
TEST(Folders, TemporaryFolderThatCannotBeHad)
{
    // 3 + 300 characters, well past MAX_PATH.
    ScopedEnvironmentVariable tmp("TMP", "C:\\" + std::string(300, 't'));
    char probe[MAX_PATH + 1] = {};
    // Cleared first so `error` reflects only GetTempPathA.
    SetLastError(ERROR_SUCCESS);
    const DWORD answer = GetTempPathA(MAX_PATH + 1, probe);
    const DWORD error = GetLastError();

    std::string message = "no exception";
    try {
        TempDirectory();
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    const std::string orEmpty = TempPathOrEmpty();
    // Restored as soon as the calls under test have run.
    tmp.Restore();

    // Either Wine's 0 or Windows' larger size; any other answer means the test's premise does not
    // hold.
    ASSERT_TRUE(answer == 0 || answer > MAX_PATH + 1) << answer;
    if (answer == 0) {
        EXPECT_EQ(message, SystemErrorText(error));
    } else {
        EXPECT_EQ(message,
                  "GetTempPath returned a path larger than MAX_PATH + 1, which the documentation says it shouldn't do.");
    }
    EXPECT_EQ(orEmpty, "");
}

// The shell's current path for `id`; a failed call is recorded and gives "".
std::string ShellFolder(int id)
{
    char buffer[MAX_PATH] = {};
    EXPECT_EQ(SHGetFolderPathA(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, buffer), S_OK) << id;
    return buffer;
}

TEST(Folders, SpecialFolders)
{
    const std::string common = CommonFilesFolder();
    EXPECT_FALSE(common.empty());
    EXPECT_EQ(common, ShellFolder(CSIDL_PROGRAM_FILES_COMMON));
    const std::string local = LocalAppDataFolder();
    EXPECT_FALSE(local.empty());
    EXPECT_EQ(local, ShellFolder(CSIDL_LOCAL_APPDATA));
    // On success LocalAppDataOrFailed gives the same text as LocalAppDataFolder.
    EXPECT_EQ(LocalAppDataOrFailed(), local);
    const std::string desktop = DesktopFolder();
    EXPECT_FALSE(desktop.empty());
    EXPECT_EQ(desktop, ShellFolder(CSIDL_DESKTOPDIRECTORY));
}

// Sets "CommonFilesDir" for one test and puts the old text back afterwards.
class CommonFilesDirValue {
public:
    CommonFilesDirValue()
    {
        RequireThrowawayPrefix();  // Windows' own value: a crash would leave it changed
        EXPECT_EQ(ReadRegString(HKEY_LOCAL_MACHINE, key, "CommonFilesDir", saved), ERROR_SUCCESS);
    }
    // Writes the saved text back with create 0, so the key is only opened; the status is not
    // checked.
    ~CommonFilesDirValue() { WriteRegString(HKEY_LOCAL_MACHINE, key, "CommonFilesDir", saved.c_str(), 0); }
    // ASSERT in a void member: a failed write ends only Set, and the test goes on.
    void Set(const std::string& text) { ASSERT_EQ(WriteRegString(HKEY_LOCAL_MACHINE, key, "CommonFilesDir", text.c_str(), 0), ERROR_SUCCESS); }
    const std::string& Saved() const { return saved; }

private:
    // Under HKEY_LOCAL_MACHINE.
    static constexpr const char* key = "Software\\Microsoft\\Windows\\CurrentVersion";
    std::string saved;
};

// The buffer starts zeroed, so a folder id that FolderPathFromRegistry does not fill reads as "".
std::string FromRegistry(int folderId)
{
    char buffer[MAX_PATH + 1] = {};
    FolderPathFromRegistry(folderId, buffer);
    return buffer;
}

TEST(Folders, RegistryFallbackServesOnlyTheCommonFilesFolder)
{
    // Holds the saved value; its destructor writes it back when the test ends.
    CommonFilesDirValue value;
    EXPECT_FALSE(value.Saved().empty());
    EXPECT_EQ(FromRegistry(CSIDL_PROGRAM_FILES_COMMON), value.Saved());
    for (int other : {CSIDL_LOCAL_APPDATA, CSIDL_DESKTOPDIRECTORY, CSIDL_PROGRAM_FILES}) {
        EXPECT_EQ(FromRegistry(other), "") << other;
    }
    // The longest text that fits 260 bytes with its NUL is taken whole; a longer one not at all.
    const std::string fits = "C:\\" + std::string(MAX_PATH - 4, 'f');
    value.Set(fits);
    EXPECT_EQ(FromRegistry(CSIDL_PROGRAM_FILES_COMMON), fits);
    // fits is 3 + 256 = 259 characters, 260 bytes with its NUL; adding "g" makes 261 bytes, one
    // too many.
    value.Set(fits + "g");
    EXPECT_EQ(FromRegistry(CSIDL_PROGRAM_FILES_COMMON), "");
}

TEST(NewGuidString, RegistryFormAndFresh)
{
    const std::string first = NewGuidString();
    const std::string second = NewGuidString();
    EXPECT_NE(first, second);
    for (const std::string& guid : {first, second}) {
        // Example layout: "{" at 0, 8 digits, "-" at 9, 4 digits, "-" at 14, 4, "-" at 19, 4, "-"
        // at 24, 12 digits, "}" at 37.
        ASSERT_EQ(guid.size(), 38u) << guid;
        for (std::size_t i = 0; i < guid.size(); ++i) {
            const char c = guid[i];
            if (i == 0) {
                EXPECT_EQ(c, '{');
            } else if (i == 37) {
                EXPECT_EQ(c, '}');
            } else if (i == 9 || i == 14 || i == 19 || i == 24) {
                EXPECT_EQ(c, '-') << guid;
            } else {
                // Digits must be hexadecimal and never lower case.
                EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c)) && !std::islower(static_cast<unsigned char>(c)))
                    << guid;
            }
        }
    }
}

}  // namespace
