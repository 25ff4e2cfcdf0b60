# Cross build of the Windows programs (x86-64) with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix).
#   cmake --preset windows && cmake --build --preset windows        # build/windows/**.exe
# The posix flavour of the compiler gives std::thread and std::mutex (winpthreads). Every program is
# linked statically, so an .exe runs on a bare Windows (or Wine) without the compiler's DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VEXLOR_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VEXLOR_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VEXLOR_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VEXLOR_MINGW_PREFIX}-windres)
set(CMAKE_STRIP ${VEXLOR_MINGW_PREFIX}-strip CACHE FILEPATH "strips the shipped programs (CPack)")

# Libraries, headers and packages come from the mingw sysroot only, never from the Linux system;
# programs (code generators, pkg-config) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${VEXLOR_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")


# The test programs run under Wine: CTest puts the emulator before every test command that names one of
# the build's programs (tests/windows).
find_program(VEXLOR_WINE wine)
if(VEXLOR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VEXLOR_WINE})
endif()
