#pragma once

// Tests that replace or delete keys which belong to Windows or to other programs (under
// HKEY_CLASSES_ROOT or HKEY_LOCAL_MACHINE) run only in a Wine prefix made for this one run:
// tools/wine-run names the prefix it made in VELTRANE_THROWAWAY_PREFIX, and Wine hands its own
// WINEPREFIX to the program. Anywhere else - a real Windows, a user's own prefix - this throws,
// so the test fails before it has touched anything.
void RequireThrowawayPrefix();
