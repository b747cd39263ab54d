#pragma once

#include <windows.h>

#include <atomic>
#include <thread>

// While it lives, closes every message box ("#32770") that this process shows, and counts them:
// for tests of calls that may make Windows itself report a failure in a box.
class DialogBoxCloser {
public:
    DialogBoxCloser();
    ~DialogBoxCloser();
    DialogBoxCloser(const DialogBoxCloser&) = delete;
    DialogBoxCloser& operator=(const DialogBoxCloser&) = delete;

    int Closed() const { return closed; }

private:
    static BOOL CALLBACK CloseBox(HWND window, LPARAM closer);

    std::atomic<int> closed{0};
    std::atomic<bool> done{false};
    std::thread thread;
};
