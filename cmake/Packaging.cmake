# SPDX-License-Identifier: MIT (the packages' licence: LICENSE, and the copyright file of each .deb)
# The packages (CPack), included last by the top-level CMakeLists.txt:
#   Linux:   two .deb files, vexlorctl (the CLI and the simulator) and vexlortool (the GUI);
#            dependencies computed by dpkg-shlibdeps. scripts/package builds and checks them.
#   Windows: a zip and an NSIS installer of the programs (packaging/windows; scripts/windows).
set(CPACK_PACKAGE_NAME vexlortool)
set(CPACK_PACKAGE_VENDOR "The VexlorTool authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CONTACT ${VEXLOR_MAINTAINER})
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build/;/\\\\.git/")

if(WIN32)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
  include(${PROJECT_SOURCE_DIR}/packaging/windows/cpack.cmake)
  include(CPack)
  return()
endif()

set(CPACK_GENERATOR DEB)
# Each .deb takes its one-line summary from its own description (packaging/linux/cpack_project.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/linux/cpack_project.cmake)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli)
if(TARGET vexlortool)
  list(APPEND CPACK_COMPONENTS_ALL gui)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VEXLOR_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VEXLOR_SOURCE_URL})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Fixed modes and owners in the archives, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_CLI_PACKAGE_NAME vexlorctl)
set(CPACK_DEBIAN_CLI_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_CLI_DESCRIPTION "command-line tool and simulator for a closed-loop stepper drive
vexlorctl configures and tests a closed-loop stepper drive that answers as a
Modbus RTU slave on an RS-485 line: it reads and saves the drive's parameters
(with backups), loads the defaults, sends motion commands, polls the status,
scans a line for drives and sends hand-made function 03/06/16 requests.

vexlor-sim is a drive simulator built on libmodbus: a Modbus RTU slave on a
pseudo-terminal with fault injection, so the tool works without hardware.

License: MIT.")
set(CPACK_DEBIAN_CLI_PACKAGE_SUGGESTS vexlortool)

set(CPACK_DEBIAN_GUI_PACKAGE_NAME vexlortool)
set(CPACK_DEBIAN_GUI_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_GUI_DESCRIPTION "configuration and test tool for a closed-loop stepper drive (GUI)
vexlortool is the Qt window of the tool: pick a serial port and a baud rate,
read the drive's configuration into a form, edit it and save it to the
drive's flash, load the defaults, send motion commands and watch the run state
and positions. A debug console sends hand-made Modbus RTU requests and converts
between hex bytes and floats. Every request and reply is echoed as hex bytes.

License: MIT.")
# The Chinese captions need a font with their glyphs; the simulator comes with the command-line tool.
set(CPACK_DEBIAN_GUI_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk, vexlorctl")

include(CPack)
