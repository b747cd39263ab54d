#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "ProcessRunner.h"

// While it lives, answers every message box this process shows with one answer and keeps what
// each box said: for code under test that asks the user on its own thread.
class BoxAnswerer {
public:
    explicit BoxAnswerer(BoxAnswer answer);
    ~BoxAnswerer();
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    std::vector<MessageBoxRecord> Boxes() const;

private:
    const BoxAnswer answer;
    std::atomic<bool> done{false};
    mutable std::mutex mutex;
    std::vector<MessageBoxRecord> boxes;
    std::thread thread;
};
