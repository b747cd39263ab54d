# The shipped build: 32-bit Windows, mingw-w64 without a threads library, static runtime. Its
# programs import nothing that Windows XP SP3 lacks; it builds the programs only, no tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(MINGW_TRIPLE i686-w64-mingw32)
set(MINGW_FLAVOUR win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
