# 32-bit Windows, mingw-w64 with POSIX threads, static runtime: the build the Windows-side tests
# run against (GoogleTest needs std::thread).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(MINGW_TRIPLE i686-w64-mingw32)
set(MINGW_FLAVOUR posix)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
