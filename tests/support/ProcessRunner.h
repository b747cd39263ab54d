#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// One message box that a program under test showed, as a user would read it.
struct MessageBoxRecord {
    std::string caption;
    std::string text;
    std::vector<std::string> buttons;  // button texts in window order, e.g. "OK", "&Yes", "&No"
    bool hasIcon = false;
    // Which of the system's box icons it shows: "warning", "question", "information", "error",
    // "" for none, "other" for an icon that is none of them. Only a box of the test's own process
    // tells: Wine gives each process its own handles of the system icons, so another process's
    // icon reads "unknown".
    std::string icon;
    // The text of the default button (the one Enter presses), "" when there is none.
    std::string defaultButton;
};

enum class BoxAnswer { Ok, Yes, No, Cancel };

struct RunOptions {
    std::string program;      // the executable's path
    std::string commandLine;  // the whole command line, exactly as the program gets it
    DWORD timeoutMs = 60000;  // the program is killed when it runs longer
    // Chooses the button for each box; the default presses OK.
    std::function<BoxAnswer(const MessageBoxRecord&)> answer;
    // Called every poll with the process id while the program runs; may post messages to it.
    std::function<void(DWORD processId)> whileRunning;
    // How long each look at the running program waits for its end.
    DWORD pollMs = 50;
    // false leaves the program's dialogs alone, neither read nor pressed: for a program whose one
    // thread is busy while it shows one and answers no messages.
    bool answerBoxes = true;
    // Sends the program's standard output and error to a file, read into RunResult::output.
    bool captureOutput = false;
};

struct RunResult {
    bool started = false;
    DWORD startError = 0;
    bool timedOut = false;
    DWORD exitCode = 0;  // the full 32 bits: -1 reads 0xFFFFFFFF
    std::vector<MessageBoxRecord> boxes;
    std::string output;  // with captureOutput: what it wrote to standard output and error
};

// Starts a program through CreateProcessA with an exact command line, records and answers the
// message boxes it shows, and waits for it to end (killing it at the time limit).
RunResult RunProgram(const RunOptions& options);

// The message boxes (dialogs of class "#32770") that a process shows right now.
std::vector<HWND> FindMessageBoxes(DWORD processId);
// Reads a box once its thread has finished making it (waits for that, within a time limit).
MessageBoxRecord ReadMessageBox(HWND box);
// Presses the button of the answer, or the first button when the box has no such button.
void AnswerMessageBox(HWND box, BoxAnswer answer);

// The Windows path of a program built into the build's bin folder.
std::string BuiltProgram(const std::string& fileName);
// "\"path\"": a program path as the first word of a command line.
std::string Quoted(const std::string& text);
