/*
 * Tests RegistryAccess::RegisterTypeLibrary against the real registry. MakeTypeLibrary writes a
 * tiny 32-bit type library carrying the object library's GUID and version 9.0, and the first test
 * registers it and reads back the TypeLib entries under HKEY_CLASSES_ROOT together with the single
 * log line. The second test feeds four bad paths and requires each to fail, to log its line all
 * the same, and to leave no registration key behind. Each test holds an ObjectLibraryKey for its
 * whole body.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <oleauto.h>

#include <string>
#include <vector>

#include "registry/RegistryAccess.h"
#include "win32/RegistryPrimitives.h"
#include "core/StringLog.h"
#include "PlantedKeys.h"
#include "RawRegistry.h"
#include "TempFiles.h"
#include "win32/UniqueHandle.h"

namespace {

// The Access object library's identity, as the launcher registers it.
const GUID objectLibraryGuid = {0x4AFFC9A0, 0x5F99, 0x101B, {0xAF, 0x4E, 0x00, 0xAA, 0x00, 0x3F, 0x0F, 0x07}};
// The registry form of objectLibraryGuid; both must name the same GUID, or the reads below look
// under a key that registration never writes.
const char* const objectLibraryKey = "TypeLib\\{4AFFC9A0-5F99-101B-AF4E-00AA003F0F07}";

std::wstring Wide(const std::string& text)
{
    // Widens each char by value, so only ASCII text converts correctly; the temporary paths used
    // here qualify.
    return std::wstring(text.begin(), text.end());
}

// Writes a small 32-bit type library with the object library's GUID and version 9.0.
void MakeTypeLibrary(const std::string& path)
{
    ICreateTypeLib2* library = nullptr;
    // SYS_WIN32 makes registration write the "win32" subkey read below; a failed ASSERT ends only
    // this helper, not the calling test.
    ASSERT_EQ(CreateTypeLib2(SYS_WIN32, Wide(path).c_str(), &library), S_OK);
    EXPECT_EQ(library->SetGuid(objectLibraryGuid), S_OK);
    // Version 9.0 and LCID 0 give the "9.0" and "9.0\0" parts of the registered path.
    EXPECT_EQ(library->SetVersion(9, 0), S_OK);
    EXPECT_EQ(library->SetLcid(0), S_OK);
    EXPECT_EQ(library->SetName(const_cast<LPOLESTR>(L"VeltraneTestLibrary")), S_OK);
    // Becomes the default value of the "9.0" key, checked as description in the first test.
    EXPECT_EQ(library->SetDocString(const_cast<LPOLESTR>(L"Veltrane test object library")), S_OK);
    EXPECT_EQ(library->SaveAllChanges(), S_OK);
    library->Release();
}

std::string TempFile(const char* name)
{
    // The name is appended as it stands, with no separator added.
    return TempFolder() + name;
}

// The registration is Windows' own: the test takes the library's key over.
class ObjectLibraryKey : public TakenOverKeys {
public:
    ObjectLibraryKey() : TakenOverKeys(HKEY_CLASSES_ROOT, {objectLibraryKey}) {}
};

TEST(RegisterTypeLibrary, RegistersUnderTheGivenPath)
{
    const ObjectLibraryKey cleanup;
    const std::string path = TempFile("Veltrane Test MSACC.OLB");
    MakeTypeLibrary(path);
    StringLog log;
    EXPECT_TRUE(RegistryAccess(log).RegisterTypeLibrary(FilePath(path)));
    // Registration logs exactly one line, the same on success as on failure.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Registering dll:" + path});

    std::string registered;
    EXPECT_EQ(ReadRegString(HKEY_CLASSES_ROOT, (std::string(objectLibraryKey) + "\\9.0\\0\\win32").c_str(), "",
                            registered),
              ERROR_SUCCESS);
    EXPECT_EQ(registered, path);
    std::string description;
    EXPECT_EQ(ReadRegString(HKEY_CLASSES_ROOT, (std::string(objectLibraryKey) + "\\9.0").c_str(), "", description),
              ERROR_SUCCESS);
    EXPECT_EQ(description, "Veltrane test object library");
    DeleteFileA(path.c_str());
}

TEST(RegisterTypeLibrary, Failures)
{
    const ObjectLibraryKey cleanup;
    const std::string notALibrary = TempFile("not a library.olb");
    // A file that exists but holds 4 bytes of junk, so opening succeeds and parsing the library
    // fails.
    FileHandle file(CreateFileA(notALibrary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_NE(file.Get(), INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file.Get(), "junk", 4, &written, nullptr);
    // Closed before use: the handle was opened with no sharing and would keep registration from
    // opening the file.
    file.Close();

    const std::string tooLong = "C:\\" + std::string(2045, 'x');  // 2048 UTF-16 units
    // A missing file, a junk file, an empty path and a too-long path; each must fail yet still log
    // its line.
    for (const std::string& path : {TempFile("missing.olb"), notALibrary, std::string(), tooLong}) {
        StringLog log;
        // Only the first 40 characters are printed, to keep the 2048-character path out of failure
        // messages.
        EXPECT_FALSE(RegistryAccess(log).RegisterTypeLibrary(FilePath(path))) << path.substr(0, 40);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"Registering dll:" + path});
    }
    // None of the four attempts may leave a registration behind.
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, objectLibraryKey));
    DeleteFileA(notALibrary.c_str());
}

}  // namespace
