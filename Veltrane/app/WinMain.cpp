#include <windows.h>

#include <exception>
#include <string>

#include "app/LauncherApp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    std::string message;
    try {
        LauncherApp app(instance, commandLine ? commandLine : "");
        return app.Run();
    } catch (const std::exception& e) {
        // The app is gone by now, so an open log has already got its closing lines.
        message = e.what();
    }
    const std::string text = "The application encountered an unexpected error: " + message;
    MessageBoxA(nullptr, text.c_str(), "Veltrane", MB_OK | MB_ICONWARNING);
    return -1;
}
