// The extended format's operations in integer arithmetic. Each operand is
// first taken apart into its class and, when finite and nonzero, a
// normalised 64-bit significand with an unbounded exponent; the exact result
// is formed in 128 bits (lower bits only ever matter as a sticky bit) and
// rounded once by round_and_pack.
#include "platform/soft_extended.hpp"

#include <cstring>

namespace softx {

namespace {

using u128 = unsigned __int128;

// A biased exponent e stands for 2^(e - 16383).
constexpr int bias = 16383;
constexpr int max_biased = 0x7fff;
constexpr uint64_t integer_bit = uint64_t{1} << 63;
constexpr uint64_t quiet_bit = uint64_t{1} << 62;
constexpr uint16_t sign_bit = 0x8000;

// unsupported covers a nonzero exponent without the integer bit (unnormals, pseudo-infinities,
// pseudo-NaNs); every operation rejects these as invalid.
enum class Kind { zero, finite, infinity, quiet_nan, signalling_nan, unsupported };

// An operand taken apart. For a finite value, significand has bit 63 set and
// the value is significand * 2^(exponent - 63); `tiny_operand` marks a
// denormal or pseudo-denormal (or a binary64 denormal in the memory forms).
// For a NaN, significand holds the encoding's significand.
struct Operand {
    Kind kind;
    bool negative;
    // A tiny operand raises the denormal flag in arithmetic and comparisons, but only after NaNs
    // and unsupported operands have been ruled out.
    bool tiny_operand;
    int32_t exponent;
    uint64_t significand;
};

int leading_zeros(uint64_t x) { return __builtin_clzll(x); }
// x must be nonzero: __builtin_clzll of 0 is undefined. Every caller passes a nonzero value.
int leading_zeros(u128 x) {
    const uint64_t high = static_cast<uint64_t>(x >> 64);
    return high ? __builtin_clzll(high) : 64 + __builtin_clzll(static_cast<uint64_t>(x));
}

Operand unpack(X80 x) {
    const bool negative = (x.sign_exponent & sign_bit) != 0;
    const int e = x.sign_exponent & max_biased;
    const uint64_t s = x.significand;
    if (e == max_biased) {
        if (!(s & integer_bit)) return {Kind::unsupported, negative, false, 0, s};
        // Shifting out the integer bit leaves the fraction: zero means infinity, anything else a
        // NaN.
        if (!(s << 1)) return {Kind::infinity, negative, false, 0, s};
        return {(s & quiet_bit) ? Kind::quiet_nan : Kind::signalling_nan, negative, false, 0, s};
    }
    if (e == 0) {
        if (s == 0) return {Kind::zero, negative, false, 0, 0};
        // A denormal is s * 2^(1 - bias - 63). Normalising by the shift moves the exponent down by
        // the same amount. For example, s = 1 gives shift 63 and exponent -16445. A
        // pseudo-denormal has shift 0 and exponent -16382, the smallest normal's.
        const int shift = leading_zeros(s);
        return {Kind::finite, negative, true, 1 - bias - shift, s << shift};
    }
    if (!(s & integer_bit)) return {Kind::unsupported, negative, false, 0, s};
    return {Kind::finite, negative, false, e - bias, s};
}

// A binary64 value as an operand of its own class, exactly.
Operand unpack(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int e = static_cast<int>((bits >> 52) & 0x7ff);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    if (e == 0x7ff) {
        // The 52-bit fraction moves up 11 bits, so binary64's quiet bit 51 lands on bit 62 and the
        // payload is kept.
        const uint64_t s = integer_bit | (fraction << 11);
        if (fraction == 0) return {Kind::infinity, negative, false, 0, s};
        return {(s & quiet_bit) ? Kind::quiet_nan : Kind::signalling_nan, negative, false, 0, s};
    }
    if (e == 0) {
        if (fraction == 0) return {Kind::zero, negative, false, 0, 0};
        const int shift = leading_zeros(fraction);
        // The value is fraction * 2^-1074. Normalised by the shift, the exponent is -1074 + 63 -
        // shift; for example, fraction 1 gives -1074.
        return {Kind::finite, negative, true, -1022 - 52 + 63 - shift, fraction << shift};
    }
    return {Kind::finite, negative, false, e - 1023, integer_bit | (fraction << 11)};
}

X80 pack(bool negative, int biased, uint64_t significand) {
    return {significand, static_cast<uint16_t>((negative ? sign_bit : 0) | biased)};
}

X80 zero(bool negative) { return pack(negative, 0, 0); }
X80 infinity(bool negative) { return pack(negative, max_biased, integer_bit); }
X80 indefinite() { return pack(true, max_biased, integer_bit | quiet_bit); }

bool is_nan(const Operand& o) {
    return o.kind == Kind::quiet_nan || o.kind == Kind::signalling_nan;
}

// A NaN or an unsupported operand decides the result: the real indefinite
// for an unsupported operand, else the NaN the unit picks, quieted. No
// denormal flag either way.
bool special_decides(const Operand& a, const Operand& b, unsigned& flags, X80& result) {
    if (a.kind == Kind::unsupported || b.kind == Kind::unsupported) {
        flags |= invalid;
        result = indefinite();
        return true;
    }
    if (!is_nan(a) && !is_nan(b)) return false;
    if (a.kind == Kind::signalling_nan || b.kind == Kind::signalling_nan) flags |= invalid;
    const Operand* chosen = &a;
    if (!is_nan(a)) {
        chosen = &b;
    } else if (is_nan(b)) {
        // Between two NaNs, a quiet NaN wins over a signalling one, then the larger significand.
        // On a full tie the positive one wins: a is kept unless it is negative.
        if (a.kind != b.kind) {
            chosen = a.kind == Kind::quiet_nan ? &a : &b;
        } else if (a.significand != b.significand) {
            chosen = a.significand > b.significand ? &a : &b;
        } else {
            chosen = a.negative ? &b : &a;
        }
    }
    // Setting the quiet bit returns a signalling NaN quieted, with its payload and sign.
    result = pack(chosen->negative, max_biased, chosen->significand | quiet_bit);
    return true;
}

// value = sig * 2^(e127 - 127), sig not zero, rounded once to the format:
// to 64 bits with an unbounded exponent first, which decides tininess; a tiny
// result is rounded again at the denormals' fixed exponent.
X80 round_and_pack(bool negative, int32_t e127, u128 sig, unsigned& flags) {
    // Normalising puts bit 127 at weight 2^e127, because the value is sig * 2^(e127 - 127).
    const int shift = leading_zeros(sig);
    sig <<= shift;
    e127 -= shift;
    uint64_t high = static_cast<uint64_t>(sig >> 64);
    const uint64_t low = static_cast<uint64_t>(sig);
    int32_t biased = e127 + bias;
    // Round to nearest even on the low 64 bits. An all-ones high part that rounds up carries to
    // 2^64, which becomes the integer bit at the next exponent.
    if (low > (uint64_t{1} << 63) || (low == (uint64_t{1} << 63) && (high & 1))) {
        if (++high == 0) {
            high = integer_bit;
            ++biased;
        }
    }
    // Only round to nearest is done, so every overflow gives infinity.
    if (biased >= max_biased) {
        flags |= overflow | precision;
        return infinity(negative);
    }
    if (biased >= 1) {
        // A normal result is inexact exactly when a dropped bit is set.
        if (low) flags |= precision;
        return pack(negative, biased, high);
    }
    // Tiny: the significand at exponent 1 - bias, i.e. shifted right by
    // 1 - biased more; `half` and `rest` are what falls below its last bit.
    const int64_t right = 64 + (1 - static_cast<int64_t>(e127 + bias));
    uint64_t kept = 0;
    bool half = false, rest = false;
    if (right < 128) {
        kept = static_cast<uint64_t>(sig >> right);
        half = ((sig >> (right - 1)) & 1) != 0;
        rest = (sig & ((u128{1} << (right - 1)) - 1)) != 0;
    } else if (right == 128) {
        half = (sig >> 127) != 0;
        rest = (sig & ((u128{1} << 127) - 1)) != 0;
    } else {
        rest = true;
    }
    // An exact tiny result raises neither underflow nor precision.
    if (!half && !rest) return pack(negative, 0, kept);
    flags |= underflow | precision;
    if (half && (rest || (kept & 1))) ++kept;
    // A denormal that rounds up to 2^63 becomes the smallest normal, with biased exponent 1.
    return pack(negative, (kept & integer_bit) ? 1 : 0, kept);
}

X80 add_operands(const Operand& a, const Operand& b, unsigned& flags) {
    X80 result;
    if (special_decides(a, b, flags, result)) return result;
    if (a.tiny_operand || b.tiny_operand) flags |= denormal;
    if (a.kind == Kind::infinity || b.kind == Kind::infinity) {
        if (a.kind == Kind::infinity && b.kind == Kind::infinity && a.negative != b.negative) {
            flags |= invalid;
            return indefinite();
        }
        return infinity(a.kind == Kind::infinity ? a.negative : b.negative);
    }
    // Two zeros give -0 only when both are negative.
    if (a.kind == Kind::zero && b.kind == Kind::zero) return zero(a.negative && b.negative);
    if (b.kind == Kind::zero)
        return round_and_pack(a.negative, a.exponent + 64, a.significand, flags);
    if (a.kind == Kind::zero)
        return round_and_pack(b.negative, b.exponent + 64, b.significand, flags);
    // On equal magnitudes a counts as the larger.
    const bool a_larger =
        a.exponent > b.exponent || (a.exponent == b.exponent && a.significand >= b.significand);
    const Operand& big = a_larger ? a : b;
    const Operand& small = a_larger ? b : a;
    const int32_t d = big.exponent - small.exponent;
    // The larger significand at bits 126..63; the smaller one below it,
    // aligned, with what falls off as a sticky bit 0 below every bit kept.
    const u128 wide = u128{big.significand} << 63;
    u128 aligned = 0;
    bool lost = true;
    // s holds the smaller significand at bits 125..62, so shifts of up to 62 lose nothing. After
    // the shift, the <<1 lines it up with wide, and bit 0 is left free for the sticky bit. From d
    // = 126 up, only the sticky bit remains.
    if (d < 126) {
        const u128 s = u128{small.significand} << 62;
        aligned = (s >> d) << 1;
        lost = d > 62 && (s & ((u128{1} << d) - 1)) != 0;
    }
    aligned |= lost ? 1 : 0;
    if (big.negative == small.negative)
        return round_and_pack(big.negative, big.exponent + 1, wide + aligned, flags);
    const u128 difference = wide - aligned;
    // Exact cancellation gives +0.
    if (difference == 0) return zero(false);
    return round_and_pack(big.negative, big.exponent + 1, difference, flags);
}

Operand negated(Operand o) {
    // A NaN's sign is left alone, so the NaN choice in sub sees the operand's own sign.
    if (!is_nan(o) && o.kind != Kind::unsupported) o.negative = !o.negative;
    return o;
}

X80 mul_operands(const Operand& a, const Operand& b, unsigned& flags) {
    X80 result;
    if (special_decides(a, b, flags, result)) return result;
    const bool negative = a.negative != b.negative;
    if ((a.kind == Kind::zero && b.kind == Kind::infinity) ||
        (a.kind == Kind::infinity && b.kind == Kind::zero)) {
        flags |= invalid;
        return indefinite();
    }
    if (a.tiny_operand || b.tiny_operand) flags |= denormal;
    if (a.kind == Kind::infinity || b.kind == Kind::infinity) return infinity(negative);
    if (a.kind == Kind::zero || b.kind == Kind::zero) return zero(negative);
    // Both significands lie in [2^63, 2^64), so the product lies in [2^126, 2^128) with value
    // product * 2^(ea + eb - 126), which gives e127 = ea + eb + 1.
    const u128 product = u128{a.significand} * b.significand;
    return round_and_pack(negative, a.exponent + b.exponent + 1, product, flags);
}

X80 div_operands(const Operand& a, const Operand& b, unsigned& flags) {
    X80 result;
    if (special_decides(a, b, flags, result)) return result;
    const bool negative = a.negative != b.negative;
    if ((a.kind == Kind::zero && b.kind == Kind::zero) ||
        (a.kind == Kind::infinity && b.kind == Kind::infinity)) {
        flags |= invalid;
        return indefinite();
    }
    if (a.kind == Kind::infinity) {
        // Infinity divided by a denormal still raises the denormal flag.
        if (b.tiny_operand) flags |= denormal;
        return infinity(negative);
    }
    if (b.kind == Kind::zero) {
        flags |= zero_divide;
        return infinity(negative);
    }
    if (a.tiny_operand || b.tiny_operand) flags |= denormal;
    if (b.kind == Kind::infinity || a.kind == Kind::zero) return zero(negative);
    // 126 and more quotient bits; a nonzero remainder becomes bit 0.
    const u128 numerator = u128{a.significand} << 64;
    // q1 = sa * 2^64 / sb lies between 2^63 and 2^65. Its remainder r1 < sb yields 62 more bits:
    // q2 < 2^62, so q1 << 62 and q2 do not overlap.
    const u128 q1 = numerator / b.significand;
    const uint64_t r1 = static_cast<uint64_t>(numerator % b.significand);
    const u128 extended = u128{r1} << 62;
    const uint64_t q2 = static_cast<uint64_t>(extended / b.significand);
    const bool remainder = extended % b.significand != 0;
    // A nonzero remainder is ORed into bit 0, far below the 64 bits kept, so it acts only as a
    // sticky bit. The quotient is sa/sb * 2^126, which gives e127 = ea - eb + 1.
    const u128 quotient = (q1 << 62) | q2 | (remainder ? 1 : 0);
    return round_and_pack(negative, a.exponent - b.exponent + 1, quotient, flags);
}

Order compare_operands(const Operand& a, const Operand& b, bool signalling, unsigned& flags) {
    if (a.kind == Kind::unsupported || b.kind == Kind::unsupported) {
        flags |= invalid;
        return Order::unordered;
    }
    if (is_nan(a) || is_nan(b)) {
        // A signalling comparison flags any NaN; a quiet one flags only signalling NaNs.
        if (signalling || a.kind == Kind::signalling_nan || b.kind == Kind::signalling_nan)
            flags |= invalid;
        return Order::unordered;
    }
    if (a.tiny_operand || b.tiny_operand) flags |= denormal;
    // Magnitudes as (class, exponent, significand), then signs.
    auto rank = [](const Operand& o) {
        return o.kind == Kind::zero ? 0 : o.kind == Kind::finite ? 1 : 2;
    };
    // +0 and -0 compare equal.
    if (rank(a) == 0 && rank(b) == 0) return Order::equal;
    if (a.negative != b.negative) {
        // With opposite signs, a zero beats a negative operand and loses to a positive one.
        if (rank(a) == 0) return b.negative ? Order::greater : Order::less;
        if (rank(b) == 0) return a.negative ? Order::less : Order::greater;
        return a.negative ? Order::less : Order::greater;
    }
    int magnitude = rank(a) - rank(b);
    if (magnitude == 0 && rank(a) == 1) {
        magnitude = a.exponent != b.exponent         ? (a.exponent > b.exponent ? 1 : -1)
                    : a.significand != b.significand ? (a.significand > b.significand ? 1 : -1)
                                                     : 0;
    }
    if (magnitude == 0) return Order::equal;
    // With equal signs, being larger in magnitude means greater for positive operands and less for
    // negative ones. For example, -3 against -2 gives magnitude 1, so the result is less.
    return (magnitude > 0) != a.negative ? Order::greater : Order::less;
}

}  // namespace

namespace general {

X80 add(X80 a, X80 b, unsigned& flags) { return add_operands(unpack(a), unpack(b), flags); }
X80 sub(X80 a, X80 b, unsigned& flags) {
    return add_operands(unpack(a), negated(unpack(b)), flags);
}
X80 mul(X80 a, X80 b, unsigned& flags) { return mul_operands(unpack(a), unpack(b), flags); }
X80 div(X80 a, X80 b, unsigned& flags) { return div_operands(unpack(a), unpack(b), flags); }

X80 add_m64(X80 a, double m, unsigned& flags) { return add_operands(unpack(a), unpack(m), flags); }
X80 sub_m64(X80 a, double m, unsigned& flags) {
    return add_operands(unpack(a), negated(unpack(m)), flags);
}
X80 subr_m64(X80 a, double m, unsigned& flags) {
    // Reversed operands: the result is m - a.
    return add_operands(unpack(m), negated(unpack(a)), flags);
}
X80 mul_m64(X80 a, double m, unsigned& flags) { return mul_operands(unpack(a), unpack(m), flags); }
X80 div_m64(X80 a, double m, unsigned& flags) { return div_operands(unpack(a), unpack(m), flags); }
// Reversed operands: the result is m / a.
X80 divr_m64(X80 a, double m, unsigned& flags) { return div_operands(unpack(m), unpack(a), flags); }

}  // namespace general

X80 from_binary64(double d, unsigned& flags) {
    const Operand o = unpack(d);
    switch (o.kind) {
    case Kind::zero: return zero(o.negative);
    case Kind::infinity: return infinity(o.negative);
    case Kind::signalling_nan: flags |= invalid; [[fallthrough]];
    // A signalling NaN raises invalid and comes out quieted.
    case Kind::quiet_nan: return pack(o.negative, max_biased, o.significand | quiet_bit);
    default: break;
    }
    if (o.tiny_operand) flags |= denormal;
    // Every binary64 value converts exactly: exponents from -1074 up give a biased exponent of at
    // least 1, so a binary64 denormal becomes a normal extended value.
    return pack(o.negative, o.exponent + bias, o.significand);
}

X80 from_int32(int32_t i) {
    if (i == 0) return zero(false);
    const bool negative = i < 0;
    // The magnitude is computed in 64 bits, so INT32_MIN gives 2^31 with no overflow.
    const uint64_t magnitude = negative
                                   ? uint64_t{0} - static_cast<uint64_t>(static_cast<int64_t>(i))
                                   : static_cast<uint64_t>(i);
    const int shift = leading_zeros(magnitude);
    // For example, 5 gives shift 61, biased exponent 16385 and significand 5 << 61.
    return pack(negative, bias + 63 - shift, magnitude << shift);
}

int32_t truncate_to_int32(X80 x, unsigned& flags) {
    // -2^31 is both the integer indefinite and a valid result; only the invalid flag tells them
    // apart.
    constexpr int32_t integer_indefinite = INT32_MIN;
    const Operand o = unpack(x);
    if (o.kind == Kind::zero) return 0;
    if (o.kind != Kind::finite) {
        flags |= invalid;
        return integer_indefinite;
    }
    // A magnitude below 1 truncates to 0 and is inexact.
    if (o.exponent < 0) {
        flags |= precision;
        return 0;
    }
    // An exponent above 31 means a magnitude of at least 2^32; exponent 31 is decided by the sign
    // below.
    if (o.exponent > 31) {
        flags |= invalid;
        return integer_indefinite;
    }
    const uint64_t whole = o.significand >> (63 - o.exponent);
    const bool fraction = o.exponent < 63 && (o.significand << (o.exponent + 1)) != 0;
    // A negative value may reach 2^31 (INT32_MIN); a positive one at most 2^31 - 1.
    if (whole > (o.negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1)) {
        flags |= invalid;
        return integer_indefinite;
    }
    if (fraction) flags |= precision;
    return static_cast<int32_t>(o.negative ? uint64_t{0} - whole : whole);
}

namespace general {

Order compare_quiet(X80 a, X80 b, unsigned& flags) {
    return compare_operands(unpack(a), unpack(b), false, flags);
}
Order compare_signalling(X80 a, X80 b, unsigned& flags) {
    return compare_operands(unpack(a), unpack(b), true, flags);
}

}  // namespace general

Order compare_signalling_m64(X80 a, double m, unsigned& flags) {
    return compare_operands(unpack(a), unpack(m), true, flags);
}

}  // namespace softx
