/* An msi.dll that lacks the entry point the launcher binds. */
#include <windows.h>

int WINAPI NoExportMarker(void)
{
    return 1;
}
