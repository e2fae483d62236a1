// Conversion of an extended real to a 32-bit integer by truncation toward
// zero, as the processor does it: NaNs and values out of range give the
// integer-indefinite value -2147483648 and raise the invalid-operation flag.
// FISTTP truncates whatever the rounding control says, so the control word
// is never switched back and forth. (The software extended format has its
// own, softx::truncate_to_int32.)
#pragma once

#include <cstdint>

namespace ephemeris {

#if defined(__x86_64__) || defined(__i386__)
inline int32_t truncate_to_int32(long double x) {
    int32_t result;
    asm("fisttpl %0" : "=m"(result) : "t"(x) : "st");
    return result;
}
#endif

}  // namespace ephemeris
