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

namespace general {
// Every operation for every operand, out of line: what the inline forms
// below fall back on when an operand or the result is not a normal number.
X80 add(X80 a, X80 b, unsigned& flags);
X80 sub(X80 a, X80 b, unsigned& flags);
X80 mul(X80 a, X80 b, unsigned& flags);
X80 div(X80 a, X80 b, unsigned& flags);
X80 add_m64(X80 a, double m, unsigned& flags);
X80 sub_m64(X80 a, double m, unsigned& flags);
X80 subr_m64(X80 a, double m, unsigned& flags);
X80 mul_m64(X80 a, double m, unsigned& flags);
X80 div_m64(X80 a, double m, unsigned& flags);
X80 divr_m64(X80 a, double m, unsigned& flags);
}  // namespace general

// Normal operands with a normal result, inline: the bulk of any
// computation, and the same rounding as the general forms.
namespace fast {

using u128 = unsigned __int128;

// A normal number taken apart: sign bit (0x8000 or 0), biased exponent,
// significand with its integer bit.
struct Normal {
    uint16_t sign;
    int32_t biased;
    uint64_t significand;
};

inline bool take_normal(const X80& x, Normal& n) {
    const int32_t e = x.sign_exponent & 0x7fff;
    if (static_cast<uint32_t>(e - 1) >= 0x7ffeu || static_cast<int64_t>(x.significand) >= 0)
        return false;
    n = {static_cast<uint16_t>(x.sign_exponent & 0x8000), e, x.significand};
    return true;
}

// A normal binary64 value, exactly, in the extended format's terms.
inline bool take_normal(double d, Normal& n) {
    uint64_t bits;
    __builtin_memcpy(&bits, &d, sizeof bits);
    const int32_t e = static_cast<int32_t>((bits >> 52) & 0x7ff);
    if (static_cast<uint32_t>(e - 1) >= 0x7feu) return false;
    n = {static_cast<uint16_t>((bits >> 48) & 0x8000), e - 1023 + 16383,
         (uint64_t{1} << 63) | (bits << 11)};
    return true;
}

// sig (bit 127 set) * 2^(biased - 16383 - 127), rounded to nearest even;
// false, with nothing done, when the result is not normal. Which way a
// value rounds, or a sum aligns, is anybody's guess: those choices are made
// without branches, which the processor would mispredict half the time.
inline bool round_normal(uint16_t sign, int32_t biased, u128 sig, unsigned& flags, X80& out) {
    uint64_t high = static_cast<uint64_t>(sig >> 64);
    const uint64_t low = static_cast<uint64_t>(sig);
    constexpr uint64_t half = uint64_t{1} << 63;
    high += static_cast<uint64_t>(low > half) | (static_cast<uint64_t>(low == half) & high & 1);
    if (high == 0) {  // rounded up to the next power of two
        high = half;
        ++biased;
    }
    if (static_cast<uint32_t>(biased - 1) >= 0x7ffeu) return false;
    // Read before written: once raised, the flag costs no store (a store
    // every operation would chain them all through one memory word).
    if (low && !(flags & precision)) flags |= precision;
    out = {high, static_cast<uint16_t>(sign | biased)};
    return true;
}

inline bool add(const Normal& a, const Normal& b, unsigned& flags, X80& out) {
    const bool a_larger =
        a.biased > b.biased || (a.biased == b.biased && a.significand >= b.significand);
    const int32_t big_biased = a_larger ? a.biased : b.biased;
    const uint16_t big_sign = a_larger ? a.sign : b.sign;
    const uint64_t big = a_larger ? a.significand : b.significand;
    const uint64_t small = a_larger ? b.significand : a.significand;
    const int32_t d = a_larger ? a.biased - b.biased : b.biased - a.biased;
    if (d >= 126) return false;
    // As the general form: the smaller significand aligned below the larger,
    // what falls off (only ever below bit 62 of s) kept as a sticky bit 0.
    const u128 wide = u128{big} << 63;
    const u128 s = u128{small} << 62;
    const u128 aligned = ((s >> d) << 1) | static_cast<u128>((s & ((u128{1} << d) - 1)) != 0);
    const u128 sum = wide + (a.sign == b.sign ? aligned : -aligned);
    if (sum == 0) {
        out = {0, 0};
        return true;
    }
    const uint64_t top = static_cast<uint64_t>(sum >> 64);
    const int shift = top ? __builtin_clzll(top) : 64 + __builtin_clzll(static_cast<uint64_t>(sum));
    return round_normal(big_sign, big_biased + 1 - shift, sum << shift, flags, out);
}

inline bool mul(const Normal& a, const Normal& b, unsigned& flags, X80& out) {
    const u128 product = u128{a.significand} * b.significand;
    const int shift = static_cast<int>(!(product >> 127));
    return round_normal(a.sign ^ b.sign, a.biased + b.biased + 1 - 16383 - shift, product << shift,
                        flags, out);
}

inline bool div(const Normal& a, const Normal& b, unsigned& flags, X80& out) {
    const u128 numerator = u128{a.significand} << 64;
    const u128 q1 = numerator / b.significand;
    const uint64_t r1 = static_cast<uint64_t>(numerator - q1 * b.significand);
    const u128 extended = u128{r1} << 62;
    const uint64_t q2 = static_cast<uint64_t>(extended / b.significand);
    const bool remainder = extended - u128{q2} * b.significand != 0;
    u128 quotient = (q1 << 62) | q2 | (remainder ? 1 : 0);
    int32_t biased = a.biased - b.biased + 16383 + 1;
    const int shift = __builtin_clzll(static_cast<uint64_t>(quotient >> 64));
    quotient <<= shift;
    return round_normal(a.sign ^ b.sign, biased - shift, quotient, flags, out);
}

inline Normal negated(Normal n) {
    n.sign ^= 0x8000;
    return n;
}

}  // namespace fast

// st op other: FADD, FSUB, FMUL, FDIV between registers. Flags raised are
// ORed into `flags`.
inline X80 add(X80 a, X80 b, unsigned& flags) {
    fast::Normal x, y;
    X80 r;
    if (fast::take_normal(b, y)) {
        if (fast::take_normal(a, x)) {
            if (fast::add(x, y, flags, r)) return r;
        } else if (a.significand == 0 && (a.sign_exponent & 0x7fff) == 0) {
            return b;  // 0 + b: exact, no flag (as every sum starts)
        }
    }
    return general::add(a, b, flags);
}
inline X80 sub(X80 a, X80 b, unsigned& flags) {
    fast::Normal x, y;
    X80 r;
    if (fast::take_normal(a, x) && fast::take_normal(b, y) &&
        fast::add(x, fast::negated(y), flags, r))
        return r;
    return general::sub(a, b, flags);
}
inline X80 mul(X80 a, X80 b, unsigned& flags) {
    fast::Normal x, y;
    X80 r;
    if (fast::take_normal(a, x) && fast::take_normal(b, y) && fast::mul(x, y, flags, r)) return r;
    return general::mul(a, b, flags);
}
inline X80 div(X80 a, X80 b, unsigned& flags) {
    fast::Normal x, y;
    X80 r;
    if (fast::take_normal(a, x) && fast::take_normal(b, y) && fast::div(x, y, flags, r)) return r;
    return general::div(a, b, flags);
}

// The forms whose second operand is a binary64 value in memory: a + m,
// a - m, m - a, a * m, a / m, m / a. The binary64 operand keeps its own
// class: it is not widened (with its flags) first.
inline X80 add_m64(X80 a, double m, unsigned& flags) {
    fast::Normal x, y;
    X80 r;
    if (fast::take_normal(a, x) && fast::take_normal(m, y) && fast::add(x, y, flags, r)) return r;
    return general::add_m64(a, m, flags);
}
inline X80 sub_m64(X80 a, double m, unsigned& flags) {
    fast::Normal x, y;
    X80 r;
    if (fast::take_normal(a, x) && fast::take_normal(m, y) &&
        fast::add(x, fast::negated(y), flags, r))
        return r;
    return general::sub_m64(a, m, flags);
}
inline X80 subr_m64(X80 a, double m, unsigned& flags) {
    fast::Normal x, y;
    X80 r;
    if (fast::take_normal(a, x) && fast::take_normal(m, y) &&
        fast::add(y, fast::negated(x), flags, r))
        return r;
    return general::subr_m64(a, m, flags);
}
inline X80 mul_m64(X80 a, double m, unsigned& flags) {
    fast::Normal x, y;
    X80 r;
    if (fast::take_normal(a, x) && fast::take_normal(m, y) && fast::mul(x, y, flags, r)) return r;
    return general::mul_m64(a, m, flags);
}
inline X80 div_m64(X80 a, double m, unsigned& flags) {
    fast::Normal x, y;
    X80 r;
    if (fast::take_normal(a, x) && fast::take_normal(m, y) && fast::div(x, y, flags, r)) return r;
    return general::div_m64(a, m, flags);
}
inline X80 divr_m64(X80 a, double m, unsigned& flags) {
    fast::Normal x, y;
    X80 r;
    if (fast::take_normal(a, x) && fast::take_normal(m, y) && fast::div(y, x, flags, r)) return r;
    return general::divr_m64(a, m, flags);
}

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
