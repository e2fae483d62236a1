// The end-to-end tests run the Linux programs of this build, or the
// programs of a cross build with the same expected bytes:
// - with VORKANE_WINDOWS_BUILD naming the Windows cross build's folder,
//   vorkane.exe, vorkane-batch.exe and vorkane-data.exe through `wine` (the
//   Wine server is started beforehand by tools/test-windows, persistent, in
//   a private WINEPREFIX);
// - with VORKANE_ARM_BUILD naming the 64-bit ARM cross build's folder, its
//   static vorkane, vorkane-batch and vorkane-data through `qemu-aarch64`
//   (tools/test-arm).
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// True when the tests run the Windows programs.
bool windows_programs();

// The cross build's folder ("" when the tests run the Linux programs).
std::string windows_build_dir();

// True when the tests run the ARM programs under qemu-aarch64.
bool arm_programs();

// The ARM cross build's folder ("" when the tests do not run its programs).
std::string arm_build_dir();

// Replaces the (forked) process with the program and its arguments, through
// Wine for a Windows program and qemu-aarch64 for an ARM one. Never
// returns; status 127 when it cannot.
[[noreturn]] void exec_program(const std::string& program,
                               const std::vector<std::string>& arguments);

}  // namespace testing_support

// Leaves a test that checks something Windows does not have (POSIX signals
// sent from outside, resource limits, closed standard streams, file
// permissions for an ordinary user) when the tests run the Windows programs.
#define SKIP_FOR_WINDOWS_PROGRAMS(reason)                                                          \
    do {                                                                                           \
        if (testing_support::windows_programs()) GTEST_SKIP() << "Windows programs: " << (reason); \
    } while (0)

// Leaves a test that checks what the emulator changes (the stack a run
// needs, signals sent from outside, the x86-64 program's own image) when the
// tests run the ARM programs.
#define SKIP_FOR_ARM_PROGRAMS(reason)                                        \
    do {                                                                     \
        if (testing_support::arm_programs())                                 \
            GTEST_SKIP() << "ARM programs under qemu-aarch64: " << (reason); \
    } while (0)
