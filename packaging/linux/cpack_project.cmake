# Read by cpack before it makes the packages. The .deb files are two packages with a summary each (the
# first line of CPACK_DEBIAN_<COMPONENT>_DESCRIPTION); without this the project's one summary would be
# put in front of both.
if(CPACK_GENERATOR STREQUAL "DEB")
  unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
endif()
