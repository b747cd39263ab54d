/*
 * Runs the permissions repair from a hidden top-level window. RunRepairProgram quits at once when
 * GetVersionExA fails or reports major version 4 or lower. Otherwise it loads the title and class
 * name from string resources, registers the class, creates the window with a 200 ms timer, and
 * pumps messages. The first WM_TIMER kills the timer and runs RepairRegistryKeys synchronously
 * inside the window procedure, sending one engine command per table target while an optional
 * modeless dialog shows progress. The window is then destroyed and its quit message ends the loop.
 * All steps share the single RepairState, so its fields must be set before the class is registered
 * and the window created.
 */
#include "driver/RepairDriver.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "aclcore/AclText.h"
#include "aclcore/RepairTargets.h"
#include "driver/RepairResources.h"
#include "engine/RunAclCommand.h"
#include "win32/StringResource.h"
#include "win32/SystemLibrary.h"

namespace {

// The window procedure kills whichever timer id arrives in wParam; this is the only one ever
// armed.
constexpr UINT_PTR RepairTimerId = 0x800;
constexpr UINT RepairTimerPeriodMs = 200;
constexpr int ResourceTextLength = 100;  // with the terminator

// The program's module state: one per process.
struct RepairState {
    // 1 shows the progress dialog and 0 hides it; the dialog is created only when the value is
    // exactly 1.
    int ShowProgress = 1;
    HINSTANCE Instance = nullptr;
    std::string WindowTitle;
    std::string WindowClassName;
    // comctl32, from the system folder only; it stays loaded while its classes may be used.
    ModuleHandle commonControls;
};
RepairState state;

std::string LoadResourceText(HINSTANCE instance, UINT id)
{
    return StringResourceText(instance, id, ResourceTextLength);
}

// Registers the progress bar's class from comctl32 in the system folder.
void InitProgressBarClass()
{
    using InitCommonControlsExFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    state.commonControls = LoadSystemLibrary("comctl32.dll");
    // If comctl32 or this export is missing, no class is registered; the progress dialog may then
    // fail to be created or lack its bar, and both cases are null-checked later.
    const auto init = ProcAddress<InitCommonControlsExFunction>(state.commonControls.Get(), "InitCommonControlsEx");
    if (init != nullptr) {
        INITCOMMONCONTROLSEX controls = {};
        controls.dwSize = sizeof controls;
        controls.dwICC = ICC_PROGRESS_CLASS;
        init(&controls);
    }
}

void RunAclCommandForKey(const std::string& key, RegistryRoot root, AclCommandRunner runCommand)
{
    // Whatever is thrown fails this key alone: it must not unwind through the window procedure,
    // which would end the program before the keys after this one, and not with 0.
    try {
        runCommand(AclCommandForKey(key, root));  // the outcome is nobody's to read
    } catch (...) {
    }
}

}  // namespace

bool HidesProgress(const char* commandLine)
{
    // The whole command line is compared, so any extra argument or space still shows the dialog; a
    // null line shows it too.
    return commandLine != nullptr && AclEqualsIgnoreCase(commandLine, "noprogress");
}

int RunRepairProgram(HINSTANCE instance, const char* commandLine, TimerSetter setTimer)
{
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    // Returns 0 before any window exists or any key is touched.
    if (!GetVersionExA(&version) || version.dwMajorVersion <= 4) {
        return 0;
    }
    if (HidesProgress(commandLine)) {
        state.ShowProgress = 0;
    }
    // Both strings must be loaded before registration and creation, which read them from state.
    state.WindowTitle = LoadResourceText(instance, IDS_REPAIR_TITLE);
    state.WindowClassName = LoadResourceText(instance, IDS_REPAIR_CLASS);
    RegisterRepairWindowClass(instance);
    // Nothing has been repaired on this path, yet the exit code is still 0.
    if (!CreateRepairWindow(instance, setTimer)) {
        return 0;
    }
    const HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_REPAIR_ACCELERATORS));
    MSG message = {};
    // GetMessageA returns 0 on WM_QUIT and -1 on error; either ends the loop.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (!TranslateAcceleratorA(message.hwnd, accelerators, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    // After a WM_QUIT this is the 0 that the window procedure posts.
    return static_cast<int>(message.wParam);
}

ATOM RegisterRepairWindowClass(HINSTANCE instance)
{
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = RepairWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_REPAIR));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszMenuName = MAKEINTRESOURCEA(IDR_REPAIR_MENU);
    windowClass.lpszClassName = state.WindowClassName.c_str();
    windowClass.hIconSm = LoadIconA(instance, MAKEINTRESOURCEA(IDI_REPAIR));
    return RegisterClassExA(&windowClass);
}

bool CreateRepairWindow(HINSTANCE instance, TimerSetter setTimer)
{
    // Kept so the progress dialog can be created from this module and load its icon.
    state.Instance = instance;
    // The class is registered before any window so that the dialog created during the repair can
    // make its bar.
    InitProgressBarClass();
    // The window is created without WS_VISIBLE and never shown; it exists only to receive the
    // timer and end the loop.
    const HWND window =
        CreateWindowExA(0, state.WindowClassName.c_str(), state.WindowTitle.c_str(), WS_OVERLAPPEDWINDOW,
                        CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        return false;
    }
    if (setTimer(window, RepairTimerId, RepairTimerPeriodMs, nullptr) == 0) {
        // Nothing else would ever end the wait for it, and the launcher waits for this program.
        DestroyWindow(window);
        return false;
    }
    return true;
}

LRESULT CALLBACK RepairWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        // Killed first so the repair runs only once.
        KillTimer(window, wParam);
        RepairRegistryKeys();
        // Destruction sends WM_DESTROY, whose quit message ends RunRepairProgram's loop.
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

INT_PTR CALLBACK ProgressDialogProc(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        SendMessageA(dialog, WM_SETICON, ICON_SMALL,
                     reinterpret_cast<LPARAM>(LoadIconA(state.Instance, MAKEINTRESOURCEA(IDI_REPAIR))));
        const HMENU systemMenu = GetSystemMenu(dialog, FALSE);
        // Removing Close keeps the user from dismissing the dialog while keys are being processed.
        RemoveMenu(systemMenu, SC_CLOSE, MF_BYCOMMAND);
        DrawMenuBar(dialog);
        const HWND bar = GetDlgItem(dialog, IDC_PROGRESS_BAR);
        if (bar != nullptr) {
            // lParam is the class-key count. With 10 class keys the range is 0..11 and the bar
            // starts at 1; ten steps of 1 bring it to 11, which is full.
            const auto upper = static_cast<WORD>(static_cast<std::size_t>(lParam) + 1);
            SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(0, upper));
            SendMessageA(bar, PBM_SETSTEP, 1, 0);
            SendMessageA(bar, PBM_SETPOS, 1, 0);
        }
        return TRUE;
    }
    case WM_DESTROY:
        EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

void RepairRegistryKeys(AclCommandRunner runCommand)
{
    // The class keys are counted first because the dialog's range must be set when it is created.
    const std::vector<RepairTarget> targets = RepairTargetsFromTable();
    std::size_t classesRootCount = 0;
    for (const RepairTarget& target : targets) {
        // The bool comparison adds 1 for each class key.
        classesRootCount += target.root == RegistryRoot::ClassesRoot;
    }

    HWND dialog = nullptr;
    HWND bar = nullptr;
    if (state.ShowProgress == 1) {
        // The dialog has no owner window; the count arrives as lParam in WM_INITDIALOG.
        dialog = CreateDialogParamA(state.Instance, MAKEINTRESOURCEA(IDD_PROGRESS), nullptr, ProgressDialogProc,
                                    static_cast<LPARAM>(classesRootCount));
        if (dialog != nullptr) {
            bar = GetDlgItem(dialog, IDC_PROGRESS_BAR);
        }
    }
    // The bar counts the class keys; the two machine keys follow while it stands full.
    for (const RepairTarget& target : targets) {
        RunAclCommandForKey(target.key, target.root, runCommand);
        // Only class keys step the bar, matching the counted range; a hidden dialog or a missing
        // bar skips the step.
        if (target.root == RegistryRoot::ClassesRoot && state.ShowProgress != 0 && bar != nullptr) {
            SendMessageA(bar, PBM_STEPIT, 0, 0);
        }
    }
    if (dialog != nullptr) {
        // The dialog is destroyed only after the last target, including the non-class keys.
        DestroyWindow(dialog);
    }
}
