// The x87 80-bit extended format computed in integer arithmetic, for
// processors without an x87 unit: every operation gives the bytes and the
// sticky flags the unit gives with 64-bit precision control, rounding to
// nearest (ties to even) and every exception masked.
//
// A value is the unit's ten bytes: the 64-bit significand with its explicit
// integer bit, then the sign bit and the 15-bit biased exponent. Operands of
// every encoding are accepted: denormals and pseudo-denormals (raising the
// denormal flag), unnormals, pseudo-infinities and pseudo-NaNs (unsupported:
// invalid, and the real indefinite as result).
#pragma once

#include <cstdint>

namespace softx {

// The six sticky flags, at their places in the x87 status word.
enum Flag : unsigned {
    invalid = 0x01,
    denormal = 0x02,
    zero_divide = 0x04,
    overflow = 0x08,
    underflow = 0x10,
    precision = 0x20,
};
inline constexpr unsigned all_flags = 0x3f;

struct X80 {
    uint64_t significand;    // with its explicit integer bit
    uint16_t sign_exponent;  // sign bit, then the biased exponent
};

// st op other: FADD, FSUB, FMUL, FDIV between registers. Flags raised are
// ORed into `flags`.
X80 add(X80 a, X80 b, unsigned& flags);
X80 sub(X80 a, X80 b, unsigned& flags);
X80 mul(X80 a, X80 b, unsigned& flags);
X80 div(X80 a, X80 b, unsigned& flags);

// The forms whose second operand is a binary64 value in memory: a + m,
// a - m, m - a, a * m, a / m, m / a. The binary64 operand keeps its own
// class: it is not widened (with its flags) first.
X80 add_m64(X80 a, double m, unsigned& flags);
X80 sub_m64(X80 a, double m, unsigned& flags);
X80 subr_m64(X80 a, double m, unsigned& flags);
X80 mul_m64(X80 a, double m, unsigned& flags);
X80 div_m64(X80 a, double m, unsigned& flags);
X80 divr_m64(X80 a, double m, unsigned& flags);

// FLD of a binary64 value: exact; a denormal raises denormal, a signalling
// NaN invalid (and is quieted).
X80 from_binary64(double d, unsigned& flags);
// FILD of a 32-bit integer: exact, no flag.
X80 from_int32(int32_t i);
// FISTTP to a 32-bit integer: truncation toward zero; NaNs, infinities,
// unsupported encodings and values out of range give -2147483648.
int32_t truncate_to_int32(X80 a, unsigned& flags);

// The outcome of a comparison (FUCOMI and FCOMI set ZF, PF and CF from it).
enum class Order { less, equal, greater, unordered };
// FUCOMI: invalid for signalling NaNs and unsupported operands only.
Order compare_quiet(X80 a, X80 b, unsigned& flags);
// FCOMI: invalid for any NaN and unsupported operands.
Order compare_signalling(X80 a, X80 b, unsigned& flags);
// FCOM with a binary64 operand in memory.
Order compare_signalling_m64(X80 a, double m, unsigned& flags);

}  // namespace softx
