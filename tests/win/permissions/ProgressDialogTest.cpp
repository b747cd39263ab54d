// The progress dialog as the program carries it, driven by the program's own dialog procedure.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "driver/RepairDriver.h"
#include "win32/UniqueHandle.h"

namespace {

// The program's resources, read without running it.
class ProgramResources {
public:
    // Loading as a data file makes the resources readable without running any of the program's
    // code; module is null if the file is missing, which the tests assert on.
    ProgramResources()
        : module(LoadLibraryExA((EnvironmentText("VELTRANE_TEST_BIN") + "\\VeltranePermissions.exe").c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE))
    {
    }
    // Copies are deleted because owner frees the module, and two owners would free it twice.
    ProgramResources(const ProgramResources&) = delete;
    ProgramResources& operator=(const ProgramResources&) = delete;

    // Only the US English language is looked up; a missing resource gives an empty vector, which
    // the tests read as absent.
    std::vector<BYTE> Resource(LPCSTR type, int id) const
    {
        const HRSRC found = FindResourceExA(module, type, MAKEINTRESOURCEA(id), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
        if (found == nullptr) {
            return {};
        }
        const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
        return std::vector<BYTE>(data, data + SizeofResource(module, found));
    }
    std::string Text(int id) const
    {
        char text[256] = {};
        // LoadStringA returns the number of characters copied, 0 for a missing id, so a missing
        // string comes back empty; strings longer than 255 characters are cut.
        const int length = LoadStringA(module, static_cast<UINT>(id), text, sizeof text);
        return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
    }

    // module must stay declared before owner: members are initialised in declaration order, and
    // owner is built from module's value.
    HMODULE module;
    const ModuleHandle owner{module};  // frees the module when the resources go
};

// Copies with memcpy, so unaligned offsets work; the caller must keep offset + sizeof(T) within
// data.
template <typename T>
T At(const std::vector<BYTE>& data, std::size_t offset)
{
    T value{};
    std::memcpy(&value, data.data() + offset, sizeof value);
    return value;
}

// Reads a zero-terminated UTF-16 string and leaves offset just past its terminator; for example,
// L"AB" starting at 30 leaves offset at 36.
std::wstring WideAt(const std::vector<BYTE>& data, std::size_t& offset)
{
    std::wstring text;
    for (wchar_t c = At<wchar_t>(data, offset); c != 0; c = At<wchar_t>(data, offset)) {
        text += c;
        offset += 2;
    }
    offset += 2;
    return text;
}

TEST(ProgressDialog, TemplateStringsAndManifestAsCarried)
{
    const ProgramResources resources;
    ASSERT_NE(resources.module, nullptr);
    EXPECT_EQ(resources.Text(103), "VeltranePermissions");
    EXPECT_EQ(resources.Text(109), "VELTRANEPERMISSIONS");
    EXPECT_FALSE(resources.Resource(RT_GROUP_ICON, 129).empty());
    EXPECT_FALSE(resources.Resource(RT_MENU, 109).empty());
    EXPECT_FALSE(resources.Resource(RT_ACCELERATOR, 109).empty());
    const std::vector<BYTE> manifest = resources.Resource(RT_MANIFEST, 1);
    const std::string manifestText(manifest.begin(), manifest.end());
    EXPECT_NE(manifestText.find("level=\"requireAdministrator\" uiAccess=\"false\""), std::string::npos);

    // DLGTEMPLATEEX: version 1, signature 0xFFFF, help id, extended style, style, items, x, y, cx, cy.
    const std::vector<BYTE> dialog = resources.Resource(RT_DIALOG, 131);
    // The fixed DLGTEMPLATEEX header takes 26 bytes: 2+2+4+4+4+2 for the fields up to the item
    // count, then 2 each for x, y, cx and cy.
    ASSERT_GE(dialog.size(), 26u);
    EXPECT_EQ(At<WORD>(dialog, 0), 1);
    EXPECT_EQ(At<WORD>(dialog, 2), 0xFFFF);
    EXPECT_EQ(At<DWORD>(dialog, 8), 0u);
    EXPECT_EQ(At<DWORD>(dialog, 12), 0x90C80AC8u);
    EXPECT_EQ(At<WORD>(dialog, 16), 1);
    EXPECT_EQ(At<short>(dialog, 18), 0);
    EXPECT_EQ(At<short>(dialog, 20), 0);
    EXPECT_EQ(At<short>(dialog, 22), 236);
    EXPECT_EQ(At<short>(dialog, 24), 62);
    // The variable-length part starts right after the header: menu, class, title, then the font
    // fields.
    std::size_t offset = 26;
    EXPECT_EQ(At<WORD>(dialog, offset), 0);  // no menu
    offset += 2;
    EXPECT_EQ(At<WORD>(dialog, offset), 0);  // the standard dialog class
    offset += 2;
    EXPECT_EQ(WideAt(dialog, offset), L"Updating System Configuration, Please Wait...");
    EXPECT_EQ(At<WORD>(dialog, offset), 8);      // points
    EXPECT_EQ(At<WORD>(dialog, offset + 2), 400);  // weight
    EXPECT_EQ(At<BYTE>(dialog, offset + 4), 0);    // not italic
    EXPECT_EQ(At<BYTE>(dialog, offset + 5), 1);    // character set
    offset += 6;
    EXPECT_EQ(WideAt(dialog, offset), L"MS Shell Dlg");
    // Each item template starts on a 4-byte boundary; for example, offset 87 becomes (87+3)&~3 =
    // 88.
    offset = (offset + 3) & ~static_cast<std::size_t>(3);
    // DLGITEMTEMPLATEEX: help id, extended style, style, x, y, cx, cy, id, class.
    EXPECT_EQ(At<DWORD>(dialog, offset + 4), 0u);
    EXPECT_EQ(At<DWORD>(dialog, offset + 8), 0x50800001u);
    EXPECT_EQ(At<short>(dialog, offset + 12), 16);
    EXPECT_EQ(At<short>(dialog, offset + 14), 21);
    EXPECT_EQ(At<short>(dialog, offset + 16), 203);
    EXPECT_EQ(At<short>(dialog, offset + 18), 16);
    EXPECT_EQ(At<DWORD>(dialog, offset + 20), 1000u);
    offset += 24;
    // The resource compiler writes the class name in capitals; window classes match without case.
    EXPECT_EQ(_wcsicmp(WideAt(dialog, offset).c_str(), L"msctls_progress32"), 0);
}

TEST(ProgressDialog, BarCountsTheClassKeysAndTheDialogCannotBeClosed)
{
    // The progress bar class must be registered before a template that names it can create its
    // control.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    ASSERT_TRUE(InitCommonControlsEx(&controls));
    const ProgramResources resources;
    std::vector<BYTE> dialogTemplate = resources.Resource(RT_DIALOG, 131);
    ASSERT_FALSE(dialogTemplate.empty());
    // Not shown while the test looks at it.
    DWORD style = At<DWORD>(dialogTemplate, 12) & ~static_cast<DWORD>(WS_VISIBLE);
    std::memcpy(dialogTemplate.data() + 12, &style, sizeof style);

    // With 164 as its parameter, the program's dialog procedure gives the bar the range and start
    // position checked below.
    const HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr),
                                                   reinterpret_cast<LPCDLGTEMPLATEA>(dialogTemplate.data()), nullptr,
                                                   ProgressDialogProc, 164);
    ASSERT_NE(dialog, nullptr);
    const HWND bar = GetDlgItem(dialog, 1000);
    ASSERT_NE(bar, nullptr);
    // PBM_GETRANGE with TRUE returns the low limit and with FALSE the high one: a range of 0 to
    // 165.
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, TRUE, 0), 0);
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 165);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 1);
    // Starting from position 1, the 164 steps end exactly at the top of the range, 165.
    for (int i = 0; i < 164; ++i) {
        SendMessageA(bar, PBM_STEPIT, 0, 0);
    }
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 165);
    // GetMenuState returns -1 when the item does not exist, so the close command is gone from the
    // system menu.
    EXPECT_EQ(GetMenuState(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_TRUE(DestroyWindow(dialog));
}

TEST(ProgressDialog, OnlyTheWholeWordNoprogressHidesIt)
{
    struct Case {
        const char* line;
        bool hides;
    };
    // Only the whole string counts, letter case is ignored, surrounding blanks are not trimmed,
    // and a null line is accepted.
    for (const Case& c : {Case{"noprogress", true}, Case{"NOPROGRESS", true}, Case{"nOpRoGrEsS", true},
                          Case{"", false}, Case{nullptr, false}, Case{" noprogress", false},
                          Case{"noprogress ", false}, Case{"noprogres", false}}) {
        EXPECT_EQ(HidesProgress(c.line), c.hides) << (c.line ? c.line : "(null)");
    }
}

}  // namespace
