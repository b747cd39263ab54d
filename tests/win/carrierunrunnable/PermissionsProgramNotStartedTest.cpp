#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "PermissionsProgram.h"

// This test program carries a file that is no program as resource "BIN" 133, so the shell call
// starts nothing, as when the user declines the elevation prompt.

namespace {

std::string TempFolder()
{
    char buffer[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(sizeof buffer, buffer);
    return std::string(buffer, length);
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> entries;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            entries.emplace_back(found.cFileName);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    return entries;
}

// Wine's shell reports the bad program in a message box of our own process: close each one.
class BoxCloser {
public:
    BoxCloser()
        : thread([this] {
              while (!done) {
                  EnumWindows(CloseBox, reinterpret_cast<LPARAM>(this));
                  Sleep(20);
              }
          })
    {
    }
    ~BoxCloser()
    {
        done = true;
        thread.join();
    }

    std::atomic<int> closed{0};

private:
    static BOOL CALLBACK CloseBox(HWND window, LPARAM parameter)
    {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        char className[16] = {};
        GetClassNameA(window, className, sizeof className);
        if (owner == GetCurrentProcessId() && std::string(className) == "#32770" && IsWindowVisible(window)) {
            PostMessageA(window, WM_CLOSE, 0, 0);
            ++reinterpret_cast<BoxCloser*>(parameter)->closed;
        }
        return TRUE;
    }

    std::atomic<bool> done{false};
    std::thread thread;
};

}  // namespace

TEST(PermissionsProgram, ReportsThatTheShellStartedNothingAndStillCleansUp)
{
    const auto before = FolderEntries(TempFolder());
    {
        BoxCloser boxes;
        PermissionsProgram program(TempFolder());
        EXPECT_FALSE(program.RunAndWait(false));
        EXPECT_FALSE(program.Exists());
        // The shell is left free to tell the user why nothing ran: the carrier asks for no quiet.
        EXPECT_GT(boxes.closed, 0);
    }
    EXPECT_EQ(FolderEntries(TempFolder()), before);
}
