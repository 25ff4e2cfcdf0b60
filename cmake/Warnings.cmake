# Common compile flags for every target of the project.
add_library(vexlor_flags INTERFACE)
target_compile_options(vexlor_flags INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
if(VEXLOR_WERROR)
  target_compile_options(vexlor_flags INTERFACE -Werror)
endif()
if(VEXLOR_SANITIZE)
  target_compile_options(vexlor_flags INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(vexlor_flags INTERFACE -fsanitize=address,undefined)
endif()

# vexlor_library(NAME SOURCES... [DEPS ...]) - one library per folder.
function(vexlor_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC vexlor_flags ${ARG_DEPS})
endfunction()

# Fuzzing builds instrument every library for coverage and memory errors; the fuzz targets add the driver.
if(VEXLOR_FUZZ)
  target_compile_options(vexlor_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(vexlor_flags INTERFACE -fsanitize=address,undefined)
endif()
