/*
 * Runs a LauncherApp and turns any std::exception it throws into a warning box and exit code -1.
 */
#include "app/LauncherMain.h"

#include <exception>
#include <string>

#include "app/LauncherApp.h"

int RunLauncherProgram(HINSTANCE instance, const char* commandLine)
{
    std::string message;
    try {
        // A null command line becomes empty, which Init refuses.
        LauncherApp app(instance, commandLine ? commandLine : "");
        return app.Run();
    } catch (const std::exception& e) {
        message = e.what();
    }
    const std::string text = "The application encountered an unexpected error: " + message;
    MessageBoxA(nullptr, text.c_str(), "Veltrane", MB_OK | MB_ICONWARNING);
    return -1;
}
