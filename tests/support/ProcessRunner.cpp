/*
 * Runs a program under test with an exact command line and watches it until it ends or its time
 * limit passes, optionally capturing its standard output and error in a temporary file. Between
 * waits it calls the caller's hook, then finds the process's visible dialog windows, reads each
 * one not yet seen into a MessageBoxRecord, asks the caller for an answer and posts a click on the
 * matching button. A set of already answered windows keeps a box that is still closing from being
 * read and pressed twice. FindMessageBoxes, ReadMessageBox and AnswerMessageBox also work on their
 * own, outside a run.
 */
#include "ProcessRunner.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <stdexcept>

#include "TempFiles.h"
#include "win32/UniqueHandle.h"

namespace {

// The buffer is one longer than the reported length to hold the NUL. The string is then cut to
// what GetWindowTextA really copied, so a failed copy gives "". For example, length 5 with "Hello"
// copied makes a 6-byte buffer that is resized to 5.
std::string WindowText(HWND window)
{
    const int length = GetWindowTextLengthA(window);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

// GetClassNameA truncates names longer than the 256-char buffer, and a failed call leaves the
// zeroed buffer, which reads as "".
std::string ClassName(HWND window)
{
    char name[256] = {};
    GetClassNameA(window, name, sizeof(name));
    return name;
}

// Carries the wanted process id into the EnumWindows callback and gathers the matches there,
// because the callback gets only one LPARAM.
struct BoxSearch {
    DWORD processId;
    std::vector<HWND> boxes;
};

// Returning TRUE every time lets EnumWindows visit every top-level window, so a process showing
// two boxes yields both.
BOOL CALLBACK CollectBoxes(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<BoxSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window) && ClassName(window) == "#32770") {
        search->boxes.push_back(window);
    }
    return TRUE;
}

// Lists direct children only, from GW_CHILD along GW_HWNDNEXT; this order is the window order that
// MessageBoxRecord::buttons keeps.
std::vector<HWND> Children(HWND parent)
{
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

// Ok falls out of the switch to IDOK, which is also the result for any value outside the enum.
int AnswerId(BoxAnswer answer)
{
    switch (answer) {
    case BoxAnswer::Yes:
        return IDYES;
    case BoxAnswer::No:
        return IDNO;
    case BoxAnswer::Cancel:
        return IDCANCEL;
    case BoxAnswer::Ok:
        break;
    }
    return IDOK;
}

// The system's box icons are shared icons: LoadIcon gives the very handle that a box of this
// process shows.
std::string IconName(HWND box, HICON shown)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(box, &owner);
    // The system icon handles match only within this process, so a box of another process is
    // reported "unknown" without comparing.
    if (owner != GetCurrentProcessId()) {
        return "unknown";
    }
    const struct {
        LPCSTR id;
        const char* name;
    } icons[] = {{IDI_WARNING, "warning"}, {IDI_QUESTION, "question"}, {IDI_INFORMATION, "information"},
                 {IDI_ERROR, "error"}};
    // The four standard icons are tried in turn, and the first whose shared handle equals the
    // shown one names it. An icon that matches none of them reads "other".
    for (const auto& icon : icons) {
        if (LoadIconA(nullptr, icon.id) == shown) {
            return icon.name;
        }
    }
    return "other";
}

}  // namespace

std::vector<HWND> FindMessageBoxes(DWORD processId)
{
    BoxSearch search{processId, {}};
    // The BoxSearch stays on this frame for the whole synchronous EnumWindows call, so passing its
    // address through the LPARAM is valid.
    EnumWindows(CollectBoxes, reinterpret_cast<LPARAM>(&search));
    return search.boxes;
}

MessageBoxRecord ReadMessageBox(HWND box)
{
    // A box can show while its thread still fills it in. A sent message is handled only once that
    // thread waits in the box's message loop, when the box is complete.
    DWORD_PTR ignored = 0;
    // The 10 s limit bounds the wait on a thread that never answers; the result is ignored, so
    // such a box is read as it stands.
    SendMessageTimeoutA(box, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
    MessageBoxRecord record;
    record.caption = WindowText(box);
    for (HWND child : Children(box)) {
        const std::string type = ClassName(child);
        if (type == "Button") {
            record.buttons.push_back(WindowText(child));
        } else if (type == "Static") {
            // Only the Static with control id 0xFFFF is taken as the message text. Every Static is
            // asked for an icon, so the icon may come from a different Static than the text.
            if (GetDlgCtrlID(child) == 0xFFFF) {
                record.text = WindowText(child);
            }
            const auto shown = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
            if (shown != nullptr) {
                record.hasIcon = true;
                record.icon = IconName(box, shown);
            }
        }
    }
    // Every message box has a default button, drawn as the default push button; a box just shown
    // may not have chosen it yet. (The dialog's DM_GETDEFID is no help: Wine leaves it on OK.)
    for (int tries = 0; record.defaultButton.empty() && tries < 100 && IsWindow(box); ++tries) {
        for (HWND child : Children(box)) {
            if (ClassName(child) == "Button" &&
                (static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE)) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
                record.defaultButton = WindowText(child);
            }
        }
        if (record.defaultButton.empty()) {
            Sleep(20);
        }
    }
    return record;
}

void AnswerMessageBox(HWND box, BoxAnswer answer)
{
    const int wanted = AnswerId(answer);
    HWND chosen = nullptr;
    int chosenId = 0;
    // The first button in window order is taken at once, and a later button replaces it only when
    // its id is the wanted one. For example, answering No on an OK-only box picks OK and posts
    // IDOK. A box with no buttons gets nothing.
    for (HWND child : Children(box)) {
        if (ClassName(child) != "Button") {
            continue;
        }
        const int id = GetDlgCtrlID(child);
        if (!chosen || id == wanted) {
            chosen = child;
            chosenId = id;
        }
        if (id == wanted) {
            break;
        }
    }
    if (chosen) {
        // The click is posted rather than sent, so this thread does not wait on the box's thread.
        // It carries BN_CLICKED and the button handle, as a real click's notification does.
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(chosenId, BN_CLICKED), reinterpret_cast<LPARAM>(chosen));
    }
}

RunResult RunProgram(const RunOptions& options)
{
    RunResult result;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    std::string outputPath;
    FileHandle output;
    // The output goes to a file, which needs no reader while the program runs; the file is read
    // only after the program has ended.
    if (options.captureOutput) {
        outputPath = UniqueTempPath("program-output");
        // Both the inheritable handle and bInheritHandles TRUE are needed for the child to receive
        // this handle. Standard output and error share it, so their text interleaves in one file.
        SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
        output.Reset(CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!output) {
            throw std::runtime_error("cannot open " + outputPath + " for the program's output");
        }
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = output.Get();
        startup.hStdError = output.Get();
    }
    PROCESS_INFORMATION information = {};
    std::string line = options.commandLine;
    // CreateProcessA may write into the command-line buffer, so it gets a mutable copy. Because
    // options.program names the executable, commandLine reaches the program exactly as given.
    const BOOL started = CreateProcessA(options.program.c_str(), line.data(), nullptr, nullptr,
                                        options.captureOutput ? TRUE : FALSE, 0, nullptr, nullptr, &startup,
                                        &information);
    // The child holds its own inherited copy, so this process's handle is closed here and the file
    // is not held open when it is read and deleted later.
    output.Close();
    if (!started) {
        result.startError = GetLastError();
        if (!outputPath.empty()) {
            DeleteFileA(outputPath.c_str());
        }
        return result;
    }
    result.started = true;
    // Wrapping both handles closes them on every return path; the thread handle is not otherwise
    // used.
    const KernelHandle thread(information.hThread);
    const KernelHandle process(information.hProcess);

    std::set<HWND> answered;
    // Timeout 60000 starting at tick 1000 gives a deadline of 61000. The check follows each pollMs
    // wait, so the program can outrun the limit by about one poll.
    const ULONGLONG deadline = GetTickCount64() + options.timeoutMs;
    for (;;) {
        if (WaitForSingleObject(process.Get(), options.pollMs) == WAIT_OBJECT_0) {
            break;
        }
        if (GetTickCount64() >= deadline) {
            result.timedOut = true;
            // The wait after terminating lets the process finish ending, so the exit code read
            // after the loop is normally 0xDEAD.
            TerminateProcess(process.Get(), 0xDEAD);
            WaitForSingleObject(process.Get(), 10000);
            break;
        }
        if (options.whileRunning) {
            options.whileRunning(information.dwProcessId);
        }
        if (!options.answerBoxes) {
            continue;
        }
        // Boxes are listed afresh on each poll. An answered box may stay on screen until its
        // posted click is handled, so the answered set skips it.
        for (HWND box : FindMessageBoxes(information.dwProcessId)) {
            if (answered.count(box)) {
                continue;
            }
            MessageBoxRecord record = ReadMessageBox(box);
            // The record is stored before the box is pressed, so result.boxes lists boxes in the
            // order they were first seen.
            const BoxAnswer answer = options.answer ? options.answer(record) : BoxAnswer::Ok;
            result.boxes.push_back(std::move(record));
            answered.insert(box);
            AnswerMessageBox(box, answer);
        }
    }
    // The exit code is read on timeout as well, and the output file is read only after the process
    // has ended.
    GetExitCodeProcess(process.Get(), &result.exitCode);
    if (!outputPath.empty()) {
        result.output = ReadFileText(outputPath);
        DeleteFileA(outputPath.c_str());
    }
    return result;
}

std::string BuiltProgram(const std::string& fileName)
{
    // When VELTRANE_TEST_BIN is unset the current folder is used, so BuiltProgram("a.exe") gives
    // ".\a.exe".
    const char* bin = std::getenv("VELTRANE_TEST_BIN");
    return std::string(bin ? bin : ".") + "\\" + fileName;
}

std::string Quoted(const std::string& text)
{
    // The text is wrapped as it is, with no escaping.
    return "\"" + text + "\"";
}
