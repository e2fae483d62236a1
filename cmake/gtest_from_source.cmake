# GoogleTest for a cross build's target, from the sources Debian's googletest
# (libgtest-dev) ships. Test code is compiled quickly, without debug
# information: the code under test keeps the build's own type.
set(VORKANE_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${VORKANE_GTEST_SOURCE} ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
target_compile_options(gtest PRIVATE -O1 -g0)
target_compile_options(gtest_main PRIVATE -O1 -g0)
