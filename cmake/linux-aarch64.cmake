# Cross-building for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu,
# statically linked like the x86-64 program:
#   cmake -B build-arm --toolchain cmake/linux-aarch64.cmake
# There is no x87 unit there: the evaluation is in the software extended
# format. Test programs are run through qemu-aarch64 (Debian's qemu-user).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(VORKANE_ARM_PREFIX aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${VORKANE_ARM_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${VORKANE_ARM_PREFIX}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${VORKANE_ARM_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
