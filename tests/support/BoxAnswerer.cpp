/*
 * A polling thread runs for the object's lifetime. Every 20 ms it finds this process's message
 * boxes, records each new one under the mutex and then answers it. The destructor sets done and
 * joins, so Boxes can copy the records from the test thread at any time.
 */
#include "BoxAnswerer.h"

#include <algorithm>

BoxAnswerer::BoxAnswerer(BoxAnswer answer)
    : answer(answer), thread([this] {
          std::vector<HWND> answered;
          while (!done) {
              // A handle may come back for a later box once its box has gone.
              answered.erase(std::remove_if(answered.begin(), answered.end(), [](HWND box) { return !IsWindow(box); }),
                             answered.end());
              for (HWND box : FindMessageBoxes(GetCurrentProcessId())) {
                  if (std::find(answered.begin(), answered.end(), box) != answered.end()) {
                      continue;
                  }
                  const MessageBoxRecord record = ReadMessageBox(box);
                  {
                      const std::lock_guard<std::mutex> lock(mutex);
                      boxes.push_back(record);
                  }
                  answered.push_back(box);
                  // this->answer names the member, because the constructor parameter of the same
                  // name is not captured by the lambda.
                  AnswerMessageBox(box, this->answer);
              }
              Sleep(20);
          }
      })
{
}

BoxAnswerer::~BoxAnswerer()
{
    done = true;
    thread.join();
}

std::vector<MessageBoxRecord> BoxAnswerer::Boxes() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return boxes;
}
