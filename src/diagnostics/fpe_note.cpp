/*
 * Gathers the sticky floating-point exception flags and writes one stderr line naming those raised
 * that the fpe_summary option selects, in the table's order rather than bit order.
 */
#include "diagnostics/fpe_note.hpp"

#include <cstdint>

#include "diagnostics/options.hpp"
#include "diagnostics/stderr_write.hpp"
#include "platform/soft_real.hpp"

namespace vkrt {

unsigned raised_fpe_flags() {
    unsigned raised = softx::flag_word;
#if defined(__x86_64__) || defined(__i386__)
    uint16_t x87_status = 0;
    uint32_t mxcsr = 0;
    __asm__ volatile("fnstsw %0" : "=m"(x87_status));
    __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
    raised |= x87_status | mxcsr;
#endif
    // Bits 0-5 hold the exception flags in both the x87 status word and MXCSR; higher bits such as
    // the MXCSR masks and rounding mode are dropped.
    return raised & 0x3Fu;
}

namespace {

struct FlagName {
    unsigned bit;
    const char* name;
};

// The order in which the note names the flags.
constexpr FlagName flag_names[] = {
    {1, "IEEE_INVALID_FLAG"},    {4, "IEEE_DIVIDE_BY_ZERO"}, {8, "IEEE_OVERFLOW_FLAG"},
    {16, "IEEE_UNDERFLOW_FLAG"}, {2, "IEEE_DENORMAL"},       {32, "IEEE_INEXACT_FLAG"},
};

}  // namespace

void write_fpe_note() {
    const unsigned mask = static_cast<unsigned>(compile_options.fpe_summary);
    if (mask == 0) return;
    const unsigned shown = raised_fpe_flags() & mask;
    if (shown == 0) return;
    if (!write_stderr("Note: The following floating-point exceptions are signalling:")) return;
    for (const FlagName& flag : flag_names) {
        if ((shown & flag.bit) == 0) continue;
        // A failed write ends the note at once, without the newline.
        if (!write_stderr(" ") || !write_stderr(flag.name)) return;
    }
    write_stderr("\n");
}

}  // namespace vkrt
