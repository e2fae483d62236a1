// vorkane-faults: the program's start-up (floating-point reset, binary
// streams, start-up options with the fatal-signal handlers), then one
// processor fault chosen by the argument: "access" reads through a null
// pointer, "illegal" executes an undefined instruction (UD2, UDF), "trap"
// a breakpoint instruction (INT3, BRK), "divide" divides an integer by zero
// (which traps on x86 only: on ARM the quotient is 0 and the program ends
// normally). The end-to-end tests check that each arrives at the handler as
// its signal.
#include <cstdint>
#include <cstring>

#include "diagnostics/options.hpp"
#include "diagnostics/signals.hpp"
#include "driver/fpu.hpp"
#include "platform/process.hpp"

namespace {

constexpr vkrt::StartupSettings startup_options = {10308, 16383, 0, 1, 1, 0, 31};

__attribute__((noinline)) int read_through(volatile int* pointer) { return *pointer; }

#if defined(__aarch64__)
__attribute__((noinline)) void illegal_instruction() { __asm__ volatile("udf #0"); }
__attribute__((noinline)) void trap_instruction() { __asm__ volatile("brk #0"); }
#else
__attribute__((noinline)) void illegal_instruction() { __asm__ volatile("ud2"); }
__attribute__((noinline)) void trap_instruction() { __asm__ volatile("int3"); }
#endif

// Both operands read from volatile objects, so that the compiler neither
// folds the division nor turns it into a comparison (as it does for 1 / x).
__attribute__((noinline)) int divide(int dividend, int divisor) {
    volatile int numerator = dividend;
    volatile int by = divisor;
    return numerator / by;
}

}  // namespace

int main(int argc, char** argv) {
    vkrt::reset_floating_point_unit();
    vkrt::os::use_binary_standard_streams();
    vkrt::set_startup_settings(startup_options);
    vkrt::install_fatal_signal_handlers();
    const char* fault = argc > 1 ? argv[1] : "";
    if (std::strcmp(fault, "access") == 0) return read_through(nullptr);
    if (std::strcmp(fault, "illegal") == 0) illegal_instruction();
    if (std::strcmp(fault, "trap") == 0) trap_instruction();
    if (std::strcmp(fault, "divide") == 0) return divide(7, 0);
    return 0;
}
