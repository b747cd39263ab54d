#include "DialogBoxCloser.h"

#include <string>

DialogBoxCloser::DialogBoxCloser()
    : thread([this] {
          while (!done) {
              EnumWindows(CloseBox, reinterpret_cast<LPARAM>(this));
              Sleep(20);
          }
      })
{
}

DialogBoxCloser::~DialogBoxCloser()
{
    done = true;
    thread.join();
}

BOOL CALLBACK DialogBoxCloser::CloseBox(HWND window, LPARAM closer)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (owner == GetCurrentProcessId() && std::string(className) == "#32770" && IsWindowVisible(window)) {
        PostMessageA(window, WM_CLOSE, 0, 0);
        ++reinterpret_cast<DialogBoxCloser*>(closer)->closed;
    }
    return TRUE;
}
