#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "ProcessRunner.h"

// While it lives, closes every message box ("#32770") that this process shows, and records
// them: for tests of calls that may make Windows itself report a failure in a box, and of code
// that shows its own boxes on the test's thread.
class DialogBoxCloser {
public:
    // onBox, when given, sees each box once, on the closer's thread, before the box is closed.
    explicit DialogBoxCloser(std::function<void(const MessageBoxRecord&)> onBox = {});
    ~DialogBoxCloser();
    DialogBoxCloser(const DialogBoxCloser&) = delete;
    DialogBoxCloser& operator=(const DialogBoxCloser&) = delete;

    // How many boxes were closed so far.
    int Closed() const { return closed; }
    // What they showed, in order.
    std::vector<MessageBoxRecord> Boxes() const;

private:
    void CloseBoxes();

    std::function<void(const MessageBoxRecord&)> onBox;
    std::set<HWND> seen;
    mutable std::mutex mutex;
    std::vector<MessageBoxRecord> boxes;
    std::atomic<int> closed{0};
    std::atomic<bool> done{false};
    std::thread thread;
};
