/*
 * Polls on its own thread every 20 ms until destruction. Each new box is recorded once and shown
 * to onBox first, and every box found on each pass gets WM_CLOSE again. seen is used only by the
 * polling thread, so it needs no lock, while boxes is shared with Boxes under the mutex.
 */
#include "DialogBoxCloser.h"

#include <utility>

DialogBoxCloser::DialogBoxCloser(std::function<void(const MessageBoxRecord&)> onBox)
    : onBox(std::move(onBox)), thread([this] {
          while (!done) {
              CloseBoxes();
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

std::vector<MessageBoxRecord> DialogBoxCloser::Boxes() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return boxes;
}

void DialogBoxCloser::CloseBoxes()
{
    for (HWND box : FindMessageBoxes(GetCurrentProcessId())) {
        if (seen.insert(box).second) {
            MessageBoxRecord record = ReadMessageBox(box);
            if (onBox) {
                onBox(record);
            }
            {
                const std::lock_guard<std::mutex> lock(mutex);
                boxes.push_back(std::move(record));
            }
            ++closed;
        }
        // Until it is gone: a box may miss the first request while it is still being made.
        PostMessageA(box, WM_CLOSE, 0, 0);
    }
}
