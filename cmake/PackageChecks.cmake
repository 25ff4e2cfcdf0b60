# The packages of this build checked as an installer sees them, one CTest test per check:
#   Linux, installed under /usr (preset package): the .deb files, label "package" (tests/packaging/deb_check.sh);
#   Windows (preset windows): the zip and the NSIS installer under Wine, label "installer"
#     (tests/packaging/installer_check.sh).
# Each script lists its checks (--list), so a check is added in one place. A check whose tools are missing
# is skipped, and says which package brings them.
#   ctest --test-dir build/package -L package        ctest --test-dir build/windows -L installer
set(VEXLOR_CHECK_SCRIPTS ${PROJECT_SOURCE_DIR}/tests/packaging)

# vexlor_package_checks(LABEL SCRIPT FIXTURE-SETUPS COMMAND-PREFIX...): one test LABEL.<check> per check of
# SCRIPT; the checks named in FIXTURE-SETUPS set up a fixture of that name that the checks after them
# require ("uninstall" ends the "install" fixture).
function(vexlor_package_checks label script setups)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
  execute_process(COMMAND bash ${script} --list OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${script} --list failed")
  endif()
  string(REGEX MATCHALL "(^|\n)[^ \n]+" checks "${listing}") # the first word of each line
  set(required)
  foreach(check ${checks})
    string(STRIP "${check}" check)
    set(test ${label}.${check})
    add_test(NAME ${test} COMMAND bash ${script} ${ARGN} ${check})
    set_tests_properties(${test} PROPERTIES LABELS ${label} SKIP_RETURN_CODE 77 TIMEOUT 300)
    if(check STREQUAL "uninstall")
      set_tests_properties(${test} PROPERTIES FIXTURES_CLEANUP ${label}.install)
      continue()
    endif()
    if(required)
      set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED "${required}")
    endif()
    if(check IN_LIST setups)
      set_tests_properties(${test} PROPERTIES FIXTURES_SETUP ${label}.${check})
      list(APPEND required ${label}.${check})
    endif()
  endforeach()
endfunction()

if(WIN32)
  # The target of a shortcut as the Windows shell reads it.
  add_executable(vexlor-shortcut-target ${VEXLOR_CHECK_SCRIPTS}/shortcut_target.cpp)
  target_link_libraries(vexlor-shortcut-target PRIVATE vexlor_flags ole32 uuid shell32)
  vexlor_package_checks(installer ${VEXLOR_CHECK_SCRIPTS}/installer_check.sh "make;install"
    ${PROJECT_BINARY_DIR} ${CMAKE_CPACK_COMMAND} $<TARGET_FILE:vexlor-shortcut-target>)
elseif(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  vexlor_package_checks(package ${VEXLOR_CHECK_SCRIPTS}/deb_check.sh "make" ${PROJECT_BINARY_DIR} ${CMAKE_CPACK_COMMAND})
else()
  message(STATUS "Package checks: none in this build (the .deb files install under /usr: preset package)")
endif()
