# Settings of the Windows build (mingw-w64), included by the top-level CMakeLists.txt on WIN32.

# The header-only libraries of the Linux system (CLI11, nlohmann-json). Only their own folders are
# offered to the cross compiler: all of /usr/include would put glibc's headers ahead of the mingw ones.
set(VEXLOR_HOST_HEADERS ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${VEXLOR_HOST_HEADERS})
foreach(lib CLI nlohmann)
  if(EXISTS /usr/include/${lib} AND NOT EXISTS ${VEXLOR_HOST_HEADERS}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${VEXLOR_HOST_HEADERS}/${lib} SYMBOLIC)
  endif()
endforeach()
include_directories(SYSTEM ${VEXLOR_HOST_HEADERS})

# cli/ asks for the package nlohmann_json. Its target is made here over the same headers; the package's
# own files (found through nlohmann_json_DIR, outside the mingw sysroot) then see it defined and add
# nothing, so /usr/include never reaches the compiler.
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
endif()
set(nlohmann_json_DIR /usr/share/cmake/nlohmann_json CACHE PATH "nlohmann-json's CMake package (header-only)")

# The C runtime's names for what the shared code asks of POSIX: gmtime_r and localtime_r (mingw-w64
# offers them under this switch), and O_CLOEXEC, which is O_NOINHERIT there (the descriptor is not
# inherited by child processes).
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS=200112L O_CLOEXEC=_O_NOINHERIT)

# Windows 7 and later (the device namespace, QueryDosDeviceW and the serial calls are much older).
add_compile_definitions(_WIN32_WINNT=0x0601 WIN32_LEAN_AND_MEAN NOMINMAX)

# The programs' resources (icon, version information, manifest: packaging/windows).
enable_language(RC)
