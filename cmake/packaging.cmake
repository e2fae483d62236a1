# Installation of the programs with their manual pages, and the packages
# cpack makes from it: a .deb on Linux (the programs in /usr/bin beside the
# library's files), a .zip for Windows with the programs and the README at
# its top. The README lists what the .deb holds; the package stage
# (tools/quality/package) compares that list with the .deb.
include(GNUInstallDirs)

if(WIN32)
  set(VORKANE_PROGRAM_DIR .)
  set(VORKANE_DOC_DIR .)
else()
  set(VORKANE_PROGRAM_DIR ${CMAKE_INSTALL_BINDIR})
  set(VORKANE_DOC_DIR ${CMAKE_INSTALL_DOCDIR})
  # The manual pages name the version of project(): configured into the
  # build directory, installed from there.
  foreach(page vorkane.1 vorkane-batch.1 vorkane-data.1)
    configure_file(${PROJECT_SOURCE_DIR}/man/${page} ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
            COMPONENT programs)
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/man/vorkane.3 ${PROJECT_BINARY_DIR}/man/vorkane.3 @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/man/vorkane.3 DESTINATION ${CMAKE_INSTALL_MANDIR}/man3
          COMPONENT library)
endif()
install(TARGETS vorkane vorkane-data RUNTIME DESTINATION ${VORKANE_PROGRAM_DIR} COMPONENT programs)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md
        DESTINATION ${VORKANE_DOC_DIR} COMPONENT programs)

set(CPACK_PACKAGE_NAME vorkane)
set(CPACK_PACKAGE_VENDOR "vorkane developers")
set(CPACK_PACKAGE_CONTACT "vorkane developers <vorkane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Heliocentric positions and velocities of the planets, Pluto and the Moon from DE440")
set(CPACK_PACKAGE_DESCRIPTION
    "vorkane evaluates the DE440 planetary ephemeris for one date in the x87 80-bit extended format, so results agree to the last bit; vorkane-data makes its data file from the DE440 files JPL publishes.")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES OFF)  # call-stack traces need the debug information
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# Depends is computed from the binaries: vorkane and vorkane-batch are linked
# statically, vorkane-data and libvorkane.so take the C (and C++) run-time
# from the system.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A shlibs file, so that packages built against libvorkane.so.1 depend on
# this one; ldconfig runs from dpkg's trigger once the library is unpacked
# or removed.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/deb/triggers)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/deb/cpack_checks.cmake)
# The Python package (in /usr/lib/python3/dist-packages) needs numpy; its
# vorkane.dask module Dask.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "python3, python3-numpy")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-dask, python3-distributed")
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  # The cross build's .deb is for arm64. dpkg-shlibdeps cannot map the cross
  # toolchain's libraries to arm64 packages, so Depends is written out: the
  # C library, and the C++ run-time vorkane-data takes from the system, at
  # the versions its symbol versions need (readelf -V: GLIBC_2.34, GCC_4.5.0,
  # GLIBCXX_3.4.29).
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libgcc-s1 (>= 4.5), libstdc++6 (>= 11)")
endif()
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-windows-x86_64)
else()
  set(CPACK_GENERATOR DEB)
endif()
include(CPack)
