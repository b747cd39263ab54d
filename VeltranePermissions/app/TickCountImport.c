/* The static thread library that the runtime brings along imports GetTickCount64, which Windows
   XP lacks, and the loader would refuse to start the program there. This definition of the
   import's slot takes the place of the kernel32 import: it uses the function where Windows has
   it and counts with GetTickCount where it does not. */
#include <windows.h>

typedef ULONGLONG(WINAPI* TickCount64Function)(void);

static ULONGLONG WINAPI TickCount64(void)
{
    static TickCount64Function system;
    static LONG looked;
    if (!looked) {
        system = (TickCount64Function)(void (*)(void))GetProcAddress(GetModuleHandleA("kernel32.dll"),
                                                                     "GetTickCount64");
        InterlockedExchange(&looked, 1);
    }
    return system != NULL ? system() : (ULONGLONG)GetTickCount();
}

TickCount64Function TickCount64Import __asm__("__imp__GetTickCount64@0") = TickCount64;
