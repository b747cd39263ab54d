# MINGW_FLAVOUR picks the compiler's threading flavour: "posix" (the default) brings std::thread and
# std::mutex but links the static winpthread library, which needs Windows Vista; "win32" links no
# threads library, so its programs load on Windows XP.
if(NOT MINGW_FLAVOUR)
  set(MINGW_FLAVOUR posix)
endif()
set(CMAKE_C_COMPILER ${MINGW_TRIPLE}-gcc-${MINGW_FLAVOUR})
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLE}-g++-${MINGW_FLAVOUR})
set(CMAKE_RC_COMPILER ${MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# No libstdc++/libgcc/winpthread DLLs beside the programs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
