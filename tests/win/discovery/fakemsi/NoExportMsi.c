/* An msi.dll that lacks the entry point the launcher binds. */
#include <windows.h>

__declspec(dllexport) int WINAPI NoExportMarker(void)
{
    return 1;
}
