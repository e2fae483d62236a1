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
// Marked cold, so that the compiler lays the inline forms out for normal
// numbers.
[[gnu::cold]] X80 add(X80 a, X80 b, unsigned& flags);
[[gnu::cold]] X80 sub(X80 a, X80 b, unsigned& flags);
[[gnu::cold]] X80 mul(X80 a, X80 b, unsigned& flags);
[[gnu::cold]] X80 div(X80 a, X80 b, unsigned& flags);
[[gnu::cold]] X80 add_m64(X80 a, double m, unsigned& flags);
[[gnu::cold]] X80 sub_m64(X80 a, double m, unsigned& flags);
[[gnu::cold]] X80 subr_m64(X80 a, double m, unsigned& flags);
[[gnu::cold]] X80 mul_m64(X80 a, double m, unsigned& flags);
[[gnu::cold]] X80 div_m64(X80 a, double m, unsigned& flags);
[[gnu::cold]] X80 divr_m64(X80 a, double m, unsigned& flags);
}  // namespace general

// A value between operations: the ten bytes' fields, and a tag on any value
// that is not a normal number (zeros, denormals and every rare encoding),
// computed once when the value is read from its ten bytes. Operations on
// normal numbers with a normal result go the inline way below; any other
// takes the general forms.
struct Unpacked {
    uint64_t significand;
    uint32_t head;  // sign_exponent, with `not_normal` for the rare values
};
inline constexpr uint32_t not_normal = 0x10000;

constexpr Unpacked unpacked(X80 x) {
    const uint32_t e = x.sign_exponent & 0x7fffu;
    const bool normal = e - 1 < 0x7ffeu && (x.significand >> 63) != 0;
    return {x.significand, x.sign_exponent | (normal ? 0 : not_normal)};
}
constexpr X80 packed(Unpacked u) { return {u.significand, static_cast<uint16_t>(u.head)}; }

// Normal operands with a normal result, inline: the bulk of any
// computation, and the same rounding as the general forms. Each returns
// false, with nothing done, when the result is not a normal number.
namespace fast {

using u128 = unsigned __int128;

constexpr uint64_t half = uint64_t{1} << 63;

[[gnu::always_inline]] inline uint32_t exponent_of(uint32_t head) { return head & 0x7fffu; }
[[gnu::always_inline]] inline uint32_t sign_of(uint32_t head) { return head & 0x8000u; }

// A normal binary64 value, exactly, in the extended format's terms.
[[gnu::always_inline]] inline bool take_normal(double d, Unpacked& n) {
    uint64_t bits;
    __builtin_memcpy(&bits, &d, sizeof bits);
    const auto e = static_cast<uint32_t>((bits >> 52) & 0x7ff);
    if (e - 1 >= 0x7feu) return false;
    n = {half | (bits << 11), static_cast<uint32_t>((bits >> 48) & 0x8000) | (e - 1023 + 16383)};
    return true;
}

// high:low (bit 63 of high set) * 2^(biased - 16383 - 127), rounded to
// nearest even. Which way a value rounds, or a sum aligns, is anybody's
// guess: those choices are made without branches, which the processor would
// mispredict half the time. The 128-bit values are kept in two words: the
// compiler handles those better than unsigned __int128.
[[gnu::always_inline]] inline bool round_normal(uint32_t sign, int32_t biased, uint64_t high,
                                                uint64_t low, unsigned& flags, Unpacked& out) {
    // Adding half - 1, and 1 more when high is odd, carries into high
    // exactly when low is above half, or half with high odd.
    uint64_t ignored;
    high += static_cast<uint64_t>(__builtin_add_overflow(low, half - 1 + (high & 1), &ignored));
    if (high == 0) {  // rounded up to the next power of two
        high = half;
        ++biased;
    }
    if (static_cast<uint32_t>(biased - 1) >= 0x7ffeu) return false;
    // Written only while the flag is clear: once raised, no store chains the
    // operations through the flag word. Whether low is zero is not tested
    // first: exact results are common (dates on a binary grid), and that
    // branch would be mispredicted.
    if (!(flags & precision)) flags |= low != 0 ? static_cast<unsigned>(precision) : 0u;
    out = {high, sign | static_cast<uint32_t>(biased)};
    return true;
}

// a + b. The larger magnitude at bits 126..63, the smaller aligned below
// it: an exponent difference up to 63 keeps every bit of both in 128, so
// the sum is exact until it is rounded once; larger differences go the
// general way.
[[gnu::always_inline]] inline bool add(const Unpacked& a, const Unpacked& b, unsigned& flags,
                                       Unpacked& out) {
    const uint32_t ae = exponent_of(a.head), be = exponent_of(b.head);
    // All ones when b is the larger magnitude: the sign of the difference of
    // (exponent, significand), a borrow rather than a branch.
    const uint64_t difference = uint64_t{ae} - be - (a.significand < b.significand ? 1 : 0);
    const uint64_t swap = uint64_t{0} - (difference >> 63);
    // The operands swapped, or not, by masks.
    const uint64_t significands = (a.significand ^ b.significand) & swap;
    const uint64_t big = a.significand ^ significands, small = b.significand ^ significands;
    const uint32_t heads = (a.head ^ b.head) & static_cast<uint32_t>(swap);
    const uint32_t big_head = a.head ^ heads;
    const uint32_t d = exponent_of(big_head) - exponent_of(b.head ^ heads);
    if (d > 63) return false;
    // small << 63 >> d, complemented for a difference (whose + 1 comes with
    // the sum below).
    const uint64_t negate = uint64_t{0} - (((a.head ^ b.head) >> 15) & 1);
    const uint64_t small_high = ((small >> 1) >> d) ^ negate;
    const uint64_t small_low = (small << (63 - d)) ^ negate;
    // big << 63, plus the aligned smaller one, word by word.
    uint64_t low;
    const bool carry = __builtin_add_overflow(big << 63, small_low, &low);
    const bool carry_of_one = __builtin_add_overflow(low, negate & 1, &low);
    const uint64_t top = (big >> 1) + small_high + carry + carry_of_one;
    if (top == 0) {
        // Cancelled to fewer than 65 bits: exact, and rare.
        if (low != 0) return false;
        out = {0, not_normal};  // x + (-x) is +0
        return true;
    }
    const int shift = __builtin_clzll(top);
    return round_normal(sign_of(big_head), static_cast<int32_t>(exponent_of(big_head)) + 1 - shift,
                        (top << shift) | ((low >> 1) >> (63 - shift)), low << shift, flags, out);
}

[[gnu::always_inline]] inline bool mul(const Unpacked& a, const Unpacked& b, unsigned& flags,
                                       Unpacked& out) {
    const u128 product = u128{a.significand} * b.significand;
    const auto high = static_cast<uint64_t>(product >> 64);
    const auto low = static_cast<uint64_t>(product);
    // Doubled when its top bit is clear.
    const uint64_t top = high >> 63, doubling = top ^ 1;
    const int32_t biased = static_cast<int32_t>(exponent_of(a.head) + exponent_of(b.head)) - 16383 +
                           static_cast<int32_t>(top);
    return round_normal(sign_of(a.head ^ b.head), biased,
                        (high << doubling) | ((low >> 63) & doubling), low << doubling, flags, out);
}

// high:low / d, high < d: the quotient and the remainder, in one division.
[[gnu::always_inline]] inline uint64_t divide(uint64_t high, uint64_t low, uint64_t d,
                                              uint64_t& remainder) {
#if defined(__x86_64__)
    uint64_t q, r;
    __asm__("divq %4" : "=a"(q), "=d"(r) : "a"(low), "d"(high), "rm"(d) : "cc");
    remainder = r;
    return q;
#else
    const u128 n = (u128{high} << 64) | low;
    const auto q = static_cast<uint64_t>(n / d);
    remainder = low - q * d;
    return q;
#endif
}

// a / b: the 64 or 65 bits of the quotient of the significands, and where
// the remainder lies against half the divisor.
[[gnu::always_inline]] inline bool div(const Unpacked& a, const Unpacked& b, unsigned& flags,
                                       Unpacked& out) {
    const uint64_t n = a.significand, d = b.significand;
    const bool at_least = n >= d;
    uint64_t r;
    const uint64_t q = divide(at_least ? n - d : n, 0, d, r);
    // The quotient's bits below q: above half, half, below half or none.
    const uint64_t rest = r == 0 ? 0 : r > d - r ? half | 1 : r == d - r ? half : 1;
    const int32_t biased = static_cast<int32_t>(exponent_of(a.head)) -
                           static_cast<int32_t>(exponent_of(b.head)) + 16382 + (at_least ? 1 : 0);
    const uint32_t sign = sign_of(a.head ^ b.head);
    if (at_least)
        return round_normal(sign, biased, half | (q >> 1), (q << 63) | (r != 0 ? 1 : 0), flags,
                            out);
    return round_normal(sign, biased, q, rest, flags, out);
}

[[gnu::always_inline]] inline Unpacked negated(Unpacked n) {
    n.head ^= 0x8000u;
    return n;
}

[[gnu::always_inline]] inline bool normal(const Unpacked& x) { return !(x.head & not_normal); }
[[gnu::always_inline]] inline bool both_normal(const Unpacked& a, const Unpacked& b) {
    return !((a.head | b.head) & not_normal);
}
[[gnu::always_inline]] inline bool is_zero(const Unpacked& x) {
    return x.significand == 0 && !(x.head & 0x7fffu);
}

}  // namespace fast

// st op other: FADD, FSUB, FMUL, FDIV between registers. Flags raised are
// ORed into `flags`.
[[gnu::always_inline]] inline Unpacked add(Unpacked a, Unpacked b, unsigned& flags) {
    Unpacked r;
    if (fast::both_normal(a, b)) {
        if (fast::add(a, b, flags, r)) return r;
    } else if (fast::is_zero(a) && fast::normal(b)) {
        return b;  // 0 + b: exact, no flag (as every sum starts)
    } else if (fast::is_zero(b) && fast::normal(a)) {
        return a;
    }
    return unpacked(general::add(packed(a), packed(b), flags));
}
[[gnu::always_inline]] inline Unpacked sub(Unpacked a, Unpacked b, unsigned& flags) {
    Unpacked r;
    if (fast::both_normal(a, b)) {
        if (fast::add(a, fast::negated(b), flags, r)) return r;
    } else if (fast::is_zero(b) && fast::normal(a)) {
        return a;  // a - 0: exact, no flag (as a recurrence starts)
    }
    return unpacked(general::sub(packed(a), packed(b), flags));
}
[[gnu::always_inline]] inline Unpacked mul(Unpacked a, Unpacked b, unsigned& flags) {
    Unpacked r;
    if (fast::both_normal(a, b) && fast::mul(a, b, flags, r)) return r;
    return unpacked(general::mul(packed(a), packed(b), flags));
}
[[gnu::always_inline]] inline Unpacked div(Unpacked a, Unpacked b, unsigned& flags) {
    Unpacked r;
    if (fast::both_normal(a, b) && fast::div(a, b, flags, r)) return r;
    return unpacked(general::div(packed(a), packed(b), flags));
}

// The forms whose second operand is a binary64 value in memory: a + m,
// a - m, m - a, a * m, a / m, m / a. The binary64 operand keeps its own
// class: it is not widened (with its flags) first.
[[gnu::always_inline]] inline Unpacked add_m64(Unpacked a, double m, unsigned& flags) {
    Unpacked y, r;
    if (fast::normal(a) && fast::take_normal(m, y) && fast::add(a, y, flags, r)) return r;
    return unpacked(general::add_m64(packed(a), m, flags));
}
[[gnu::always_inline]] inline Unpacked sub_m64(Unpacked a, double m, unsigned& flags) {
    Unpacked y, r;
    if (fast::normal(a) && fast::take_normal(m, y) && fast::add(a, fast::negated(y), flags, r))
        return r;
    return unpacked(general::sub_m64(packed(a), m, flags));
}
[[gnu::always_inline]] inline Unpacked subr_m64(Unpacked a, double m, unsigned& flags) {
    Unpacked y, r;
    if (fast::normal(a) && fast::take_normal(m, y) && fast::add(y, fast::negated(a), flags, r))
        return r;
    return unpacked(general::subr_m64(packed(a), m, flags));
}
[[gnu::always_inline]] inline Unpacked mul_m64(Unpacked a, double m, unsigned& flags) {
    Unpacked y, r;
    if (fast::normal(a) && fast::take_normal(m, y) && fast::mul(a, y, flags, r)) return r;
    return unpacked(general::mul_m64(packed(a), m, flags));
}
[[gnu::always_inline]] inline Unpacked div_m64(Unpacked a, double m, unsigned& flags) {
    Unpacked y, r;
    if (fast::normal(a) && fast::take_normal(m, y) && fast::div(a, y, flags, r)) return r;
    return unpacked(general::div_m64(packed(a), m, flags));
}
[[gnu::always_inline]] inline Unpacked divr_m64(Unpacked a, double m, unsigned& flags) {
    Unpacked y, r;
    if (fast::normal(a) && fast::take_normal(m, y) && fast::div(y, a, flags, r)) return r;
    return unpacked(general::divr_m64(packed(a), m, flags));
}

// The same on the ten bytes.
inline X80 add(X80 a, X80 b, unsigned& flags) {
    return packed(add(unpacked(a), unpacked(b), flags));
}
inline X80 sub(X80 a, X80 b, unsigned& flags) {
    return packed(sub(unpacked(a), unpacked(b), flags));
}
inline X80 mul(X80 a, X80 b, unsigned& flags) {
    return packed(mul(unpacked(a), unpacked(b), flags));
}
inline X80 div(X80 a, X80 b, unsigned& flags) {
    return packed(div(unpacked(a), unpacked(b), flags));
}
inline X80 add_m64(X80 a, double m, unsigned& flags) {
    return packed(add_m64(unpacked(a), m, flags));
}
inline X80 sub_m64(X80 a, double m, unsigned& flags) {
    return packed(sub_m64(unpacked(a), m, flags));
}
inline X80 subr_m64(X80 a, double m, unsigned& flags) {
    return packed(subr_m64(unpacked(a), m, flags));
}
inline X80 mul_m64(X80 a, double m, unsigned& flags) {
    return packed(mul_m64(unpacked(a), m, flags));
}
inline X80 div_m64(X80 a, double m, unsigned& flags) {
    return packed(div_m64(unpacked(a), m, flags));
}
inline X80 divr_m64(X80 a, double m, unsigned& flags) {
    return packed(divr_m64(unpacked(a), m, flags));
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
namespace general {
Order compare_quiet(X80 a, X80 b, unsigned& flags);
Order compare_signalling(X80 a, X80 b, unsigned& flags);
}  // namespace general

// Two normal numbers in order, inline (no flag either way); false when
// either is not a normal number.
inline bool order_normal(X80 a, X80 b, Order& order) {
    const Unpacked x = unpacked(a), y = unpacked(b);
    if (!fast::both_normal(x, y)) return false;
    if (x.head == y.head && x.significand == y.significand) {
        order = Order::equal;
        return true;
    }
    // Magnitudes by exponent, then significand; a negative sign turns them.
    const bool a_larger = fast::exponent_of(x.head) != fast::exponent_of(y.head)
                              ? fast::exponent_of(x.head) > fast::exponent_of(y.head)
                              : x.significand > y.significand;
    const bool a_negative = fast::sign_of(x.head) != 0;
    const bool a_greater =
        a_negative != (fast::sign_of(y.head) != 0) ? !a_negative : a_larger != a_negative;
    order = a_greater ? Order::greater : Order::less;
    return true;
}

// FUCOMI: invalid for signalling NaNs and unsupported operands only.
inline Order compare_quiet(X80 a, X80 b, unsigned& flags) {
    Order order;
    return order_normal(a, b, order) ? order : general::compare_quiet(a, b, flags);
}
// FCOMI: invalid for any NaN and unsupported operands.
inline Order compare_signalling(X80 a, X80 b, unsigned& flags) {
    Order order;
    return order_normal(a, b, order) ? order : general::compare_signalling(a, b, flags);
}
// FCOM with a binary64 operand in memory.
Order compare_signalling_m64(X80 a, double m, unsigned& flags);

}  // namespace softx
