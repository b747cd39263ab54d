# The same sources as a 64-bit Windows build. Hosts whose kernel runs no 32-bit code can still
# run this one under 64-bit Wine, so the Win32 tests exercise the real code paths there.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
