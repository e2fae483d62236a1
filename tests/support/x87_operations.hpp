// The x87 unit's own operations on ten-byte values, each with the six sticky
// flags it raised: the yardstick of the software extended format. Operands
// go in and results come out through 80-bit loads and stores, which neither
// raise a flag nor change a bit. x86 only; the unit is expected in its
// start-up state (64-bit precision, rounding to nearest, all masked).
#pragma once

#if defined(__x86_64__) || defined(__i386__)

#include <cstdint>

#include "platform/soft_extended.hpp"

namespace x87 {

using softx::Order;
using softx::X80;

struct Slot {
    X80 value;
    uint8_t padding[6];
};

// "fldt b; fldt a; OP; fstpt r; fstp": st = a, st(1) = b.
#define VORKANE_X87_BINARY(name, instruction)                       \
    inline X80 name(X80 a, X80 b, unsigned& flags) {                \
        Slot sa{a, {}}, sb{b, {}}, r{};                             \
        uint16_t status;                                            \
        asm volatile("fnclex\n\tfldt %2\n\tfldt %1\n\t" instruction \
                     "\n\tfstpt %0\n\tfstp %%st(0)\n\tfnstsw %3"    \
                     : "=m"(r), "+m"(sa), "+m"(sb), "=a"(status)    \
                     :                                              \
                     : "st", "st(1)", "memory");                    \
        flags |= status & softx::all_flags;                         \
        return r.value;                                             \
    }
VORKANE_X87_BINARY(add, "fadd %%st(1), %%st")
VORKANE_X87_BINARY(sub, "fsub %%st(1), %%st")
VORKANE_X87_BINARY(mul, "fmul %%st(1), %%st")
VORKANE_X87_BINARY(div, "fdiv %%st(1), %%st")
#undef VORKANE_X87_BINARY

// "fldt a; OP m64; fstpt r".
#define VORKANE_X87_MEMORY(name, instruction)                                           \
    inline X80 name(X80 a, double m, unsigned& flags) {                                 \
        Slot sa{a, {}}, r{};                                                            \
        uint16_t status;                                                                \
        asm volatile("fnclex\n\tfldt %1\n\t" instruction " %2\n\tfstpt %0\n\tfnstsw %3" \
                     : "=m"(r), "+m"(sa), "+m"(m), "=a"(status)                         \
                     :                                                                  \
                     : "st", "memory");                                                 \
        flags |= status & softx::all_flags;                                             \
        return r.value;                                                                 \
    }
VORKANE_X87_MEMORY(add_m64, "faddl")
VORKANE_X87_MEMORY(sub_m64, "fsubl")
VORKANE_X87_MEMORY(subr_m64, "fsubrl")
VORKANE_X87_MEMORY(mul_m64, "fmull")
VORKANE_X87_MEMORY(div_m64, "fdivl")
VORKANE_X87_MEMORY(divr_m64, "fdivrl")
#undef VORKANE_X87_MEMORY

inline X80 from_binary64(double d, unsigned& flags) {
    Slot r{};
    uint16_t status;
    asm volatile("fnclex\n\tfldl %1\n\tfstpt %0\n\tfnstsw %2"
                 : "=m"(r), "+m"(d), "=a"(status)
                 :
                 : "st", "memory");
    flags |= status & softx::all_flags;
    return r.value;
}

inline X80 from_int32(int32_t i) {
    Slot r{};
    asm volatile("fildl %1\n\tfstpt %0" : "=m"(r), "+m"(i) : : "st", "memory");
    return r.value;
}

inline int32_t truncate_to_int32(X80 a, unsigned& flags) {
    Slot sa{a, {}};
    int32_t r;
    uint16_t status;
    asm volatile("fnclex\n\tfldt %1\n\tfisttpl %0\n\tfnstsw %2"
                 : "=m"(r), "+m"(sa), "=a"(status)
                 :
                 : "st", "memory");
    flags |= status & softx::all_flags;
    return r;
}

// From ZF, PF and CF as FUCOMI and FCOMI set them.
inline Order order_of(uint8_t zf, uint8_t pf, uint8_t cf) {
    if (pf) return Order::unordered;
    if (zf) return Order::equal;
    return cf ? Order::less : Order::greater;
}

#define VORKANE_X87_COMPARE(name, instruction)                                             \
    inline Order name(X80 a, X80 b, unsigned& flags) {                                     \
        Slot sa{a, {}}, sb{b, {}};                                                         \
        uint16_t status;                                                                   \
        uint8_t zf, pf, cf;                                                                \
        asm volatile(                                                                      \
            "fnclex\n\tfldt %4\n\tfldt %3\n\t" instruction                                 \
            " %%st(1), %%st\n\tsetz %0\n\tsetp %1\n\tsetc %2\n\tfstp %%st(0)\n\tfnstsw %5" \
            : "=q"(zf), "=q"(pf), "=q"(cf), "+m"(sa), "+m"(sb), "=a"(status)               \
            :                                                                              \
            : "st", "cc", "memory");                                                       \
        flags |= status & softx::all_flags;                                                \
        return order_of(zf, pf, cf);                                                       \
    }
VORKANE_X87_COMPARE(compare_quiet, "fucomip")
VORKANE_X87_COMPARE(compare_signalling, "fcomip")
#undef VORKANE_X87_COMPARE

// FCOM m64 sets C3, C2 and C0 of the status word as ZF, PF and CF.
inline Order compare_signalling_m64(X80 a, double m, unsigned& flags) {
    Slot sa{a, {}};
    uint16_t status;
    asm volatile("fnclex\n\tfldt %1\n\tfcoml %2\n\tfnstsw %0\n\tfstp %%st(0)"
                 : "=a"(status), "+m"(sa), "+m"(m)
                 :
                 : "st", "memory");
    flags |= status & softx::all_flags;
    const auto bit = [status](int n) { return static_cast<uint8_t>((status >> n) & 1); };
    return order_of(bit(14), bit(10), bit(8));
}

}  // namespace x87

#endif
