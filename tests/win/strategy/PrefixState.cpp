#include "PrefixState.h"

#include <gtest/gtest.h>
#include <oleauto.h>

namespace {

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

}  // namespace

const GUID ObjectLibraryGuid = {0x4AFFC9A0, 0x5F99, 0x101B, {0xAF, 0x4E, 0x00, 0xAA, 0x00, 0x3F, 0x0F, 0x07}};
const char* const ObjectLibraryKey = "TypeLib\\{4AFFC9A0-5F99-101B-AF4E-00AA003F0F07}";

void SetText(HKEY root, const std::string& key, const std::string& name, const std::string& text)
{
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr),
              ERROR_SUCCESS)
        << key;
    RegSetValueExA(opened, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>(text.size() + 1));
    RegCloseKey(opened);
}

void SetNumber(HKEY root, const std::string& key, const std::string& name, DWORD number)
{
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr),
              ERROR_SUCCESS)
        << key;
    RegSetValueExA(opened, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    RegCloseKey(opened);
}

void DeleteTree(HKEY root, const std::string& key)
{
    RegDeleteTreeA(root, key.c_str());
    RegDeleteKeyA(root, key.c_str());
}

bool KeyExists(HKEY root, const std::string& key)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(opened);
    return true;
}

std::string ReadText(HKEY root, const std::string& key, const std::string& name)
{
    char text[2048] = {};
    DWORD size = sizeof text - 1;
    DWORD type = 0;
    if (RegGetValueA(root, key.c_str(), name.c_str(), RRF_RT_REG_SZ, &type, text, &size) != ERROR_SUCCESS) {
        return "<none>";
    }
    return text;
}

std::string ReadNumber(HKEY root, const std::string& key, const std::string& name)
{
    DWORD number = 0;
    DWORD size = sizeof number;
    if (RegGetValueA(root, key.c_str(), name.c_str(), RRF_RT_REG_DWORD, nullptr, &number, &size) != ERROR_SUCCESS) {
        return "<none>";
    }
    return std::to_string(number);
}

void MakeFolders(const std::string& folder)
{
    for (std::size_t at = folder.find('\\', 3); at != std::string::npos; at = folder.find('\\', at + 1)) {
        CreateDirectoryA(folder.substr(0, at).c_str(), nullptr);
    }
    CreateDirectoryA(folder.c_str(), nullptr);
}

void MakeFile(const std::string& path)
{
    MakeFolders(path.substr(0, path.rfind('\\')));
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(file, "test", 4, &written, nullptr);
    CloseHandle(file);
}

void RemovePath(const std::string& path)
{
    if (!DeleteFileA(path.c_str())) {
        RemoveDirectoryA(path.c_str());
    }
}

void MakeObjectLibrary(const std::string& path, WORD major, WORD minor)
{
    MakeFolders(path.substr(0, path.rfind('\\')));
    DeleteFileA(path.c_str());
    ICreateTypeLib2* library = nullptr;
    ASSERT_EQ(CreateTypeLib2(SYS_WIN32, Wide(path).c_str(), &library), S_OK) << path;
    EXPECT_EQ(library->SetGuid(ObjectLibraryGuid), S_OK);
    EXPECT_EQ(library->SetVersion(major, minor), S_OK);
    EXPECT_EQ(library->SetLcid(0), S_OK);
    EXPECT_EQ(library->SetName(const_cast<LPOLESTR>(L"VeltraneTestAccess")), S_OK);
    EXPECT_EQ(library->SetDocString(const_cast<LPOLESTR>(L"Veltrane test object library")), S_OK);
    EXPECT_EQ(library->SaveAllChanges(), S_OK);
    library->Release();
}
