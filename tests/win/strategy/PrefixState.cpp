/*
 * Provides registry and file helpers for setting up test state. Each helper that writes first
 * calls RequireThrowawayPrefix, so nothing changes outside a throwaway prefix, while the readers
 * skip that check. MakeObjectLibrary builds a real type library through the OLE Automation
 * ICreateTypeLib2 interface, so the code under test can load and register it.
 */
#include "PrefixState.h"

#include <gtest/gtest.h>
#include <oleauto.h>

#include "TempFiles.h"
#include "ThrowawayPrefix.h"

namespace {

// Widens each byte on its own, which gives the right result only for ASCII paths.
std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

}  // namespace

const GUID ObjectLibraryGuid = {0x4AFFC9A0, 0x5F99, 0x101B, {0xAF, 0x4E, 0x00, 0xAA, 0x00, 0x3F, 0x0F, 0x07}};
// Names the same GUID as ObjectLibraryGuid, in its registry form.
const char* const ObjectLibraryKey = "TypeLib\\{4AFFC9A0-5F99-101B-AF4E-00AA003F0F07}";

void SetText(HKEY root, const std::string& key, const std::string& name, const std::string& text)
{
    RequireThrowawayPrefix();
    SetStringValue(root, key, name, text);
}

void SetNumber(HKEY root, const std::string& key, const std::string& name, DWORD number)
{
    RequireThrowawayPrefix();
    SetDwordValue(root, key, name, number);
}

void DeleteTree(HKEY root, const std::string& key)
{
    RequireThrowawayPrefix();
    DeleteTestTree(root, key);
}

std::string ReadText(HKEY root, const std::string& key, const std::string& name)
{
    const RawValue value = GetRawValue(root, key, name);
    return value.Exists() && value.type == REG_SZ ? value.Text() : "<none>";
}

std::string ReadNumber(HKEY root, const std::string& key, const std::string& name)
{
    const RawValue value = GetRawValue(root, key, name);
    return value.Exists() && value.type == REG_DWORD ? std::to_string(value.Number()) : "<none>";
}

void MakeFolders(const std::string& folder)
{
    RequireThrowawayPrefix();
    // The search starts at index 3 to step past "C:\", so "C:\Office\Sub" creates "C:\Office" and
    // then "C:\Office\Sub"; failures for folders that already exist are ignored.
    for (std::size_t at = folder.find('\\', 3); at != std::string::npos; at = folder.find('\\', at + 1)) {
        CreateDirectoryA(folder.substr(0, at).c_str(), nullptr);
    }
    // The final folder has no backslash after it, so the loop never creates it.
    CreateDirectoryA(folder.c_str(), nullptr);
}

void MakeFile(const std::string& path)
{
    MakeFolders(path.substr(0, path.rfind('\\')));
    WriteFileBytes(path, {'t', 'e', 's', 't'});
}

void MakeObjectLibrary(const std::string& path, WORD major, WORD minor)
{
    MakeFolders(path.substr(0, path.rfind('\\')));
    // The old file goes first so the library is written from nothing.
    RemoveFile(path);
    ICreateTypeLib2* library = nullptr;
    // ASSERT returns from this function on failure, so a null library is never used.
    ASSERT_EQ(CreateTypeLib2(SYS_WIN32, Wide(path).c_str(), &library), S_OK) << path;
    EXPECT_EQ(library->SetGuid(ObjectLibraryGuid), S_OK);
    EXPECT_EQ(library->SetVersion(major, minor), S_OK);
    // Locale 0 is why the registration lands under the "\0\win32" subkey that the tests read.
    EXPECT_EQ(library->SetLcid(0), S_OK);
    EXPECT_EQ(library->SetName(const_cast<LPOLESTR>(L"VeltraneTestAccess")), S_OK);
    EXPECT_EQ(library->SetDocString(const_cast<LPOLESTR>(L"Veltrane test object library")), S_OK);
    EXPECT_EQ(library->SaveAllChanges(), S_OK);
    library->Release();
}
