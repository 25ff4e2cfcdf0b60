# CPack settings of the Windows packages (included by cmake/Packaging.cmake): a zip of the programs and
# an NSIS installer (Debian's nsis package cross-builds it) with a Start-menu entry and an uninstaller.
# One package of everything: the components only split the Linux packages.
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_MONOLITHIC_INSTALL ON)
set(CPACK_PACKAGE_FILE_NAME vexlortool-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY VexlorTool)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY VexlorTool)
# The Start-menu entry "VexlorTool" starts vexlortool.exe at the top of the installation folder, where
# the programs are. (CPACK_PACKAGE_EXECUTABLES would point its entries into a bin folder.) Backslashes
# are doubled twice: once for this file, once for the CPack configuration file written from it.
set(CPACK_NSIS_CREATE_ICONS_EXTRA
    "CreateShortCut '$SMPROGRAMS\\$STARTMENU_FOLDER\\VexlorTool.lnk' '$INSTDIR\\vexlortool.exe'")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "Delete '$SMPROGRAMS\\$MUI_TEMP\\VexlorTool.lnk'")
set(VEXLOR_WINDOWS_ICO ${PROJECT_BINARY_DIR}/packaging/windows/icons/vexlortool.ico)
set(CPACK_NSIS_MUI_ICON ${VEXLOR_WINDOWS_ICO})
set(CPACK_NSIS_MUI_UNIICON ${VEXLOR_WINDOWS_ICO})
set(CPACK_NSIS_INSTALLED_ICON_NAME vexlortool.exe)
set(CPACK_NSIS_DISPLAY_NAME "VexlorTool ${PROJECT_VERSION}")
set(CPACK_NSIS_PACKAGE_NAME VexlorTool)
set(CPACK_NSIS_URL_INFO_ABOUT ${VEXLOR_SOURCE_URL})
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# 64-bit programs: the 64-bit Program Files folder.
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# LZMA, the smallest of makensis' compressors.
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# The installer is vexlortool-<version>-windows-x64-setup.exe beside the zip of the same name.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/windows/cpack_project.cmake)
# A 64-bit installer for the 64-bit programs (NSIS' amd64-unicode stubs): it runs where the programs
# run, a 64-bit Wine included.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
