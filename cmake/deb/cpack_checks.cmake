# Read by cpack for each package it makes. Without dpkg-shlibdeps, cpack
# would make a .deb with no Depends at all, which installs where the
# run-time libraries of vorkane-data and libvorkane.so are missing: refused.
# VORKANE_DPKG_SHLIBDEPS names the program when it is given (cpack -D).
if(CPACK_GENERATOR STREQUAL "DEB")
  if(NOT DEFINED VORKANE_DPKG_SHLIBDEPS)
    find_program(VORKANE_DPKG_SHLIBDEPS dpkg-shlibdeps)
  endif()
  if(NOT VORKANE_DPKG_SHLIBDEPS)
    message(FATAL_ERROR "cpack -G DEB needs dpkg-shlibdeps (Debian package dpkg-dev) "
                        "to compute the package's Depends")
  endif()
endif()
