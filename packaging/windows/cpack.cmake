# CPack settings of the Windows packages.
set(CPACK_GENERATOR ZIP)
