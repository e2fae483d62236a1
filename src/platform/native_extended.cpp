#include "platform/native_extended.hpp"

namespace vkrt {

namespace {

constexpr int fraction_bits = 112;
constexpr int dropped_bits = fraction_bits - 63;  // 49: the fraction bits the extended format lacks
constexpr u128 fraction_mask = (u128{1} << fraction_bits) - 1;
constexpr uint64_t integer_bit = uint64_t{1} << 63;
constexpr unsigned top_exponent = 0x7FFF;

u128 quad(bool negative, unsigned exponent, u128 fraction) {
    return (u128{negative} << 127) | (u128{exponent} << fraction_bits) | fraction;
}

// The real indefinite: sign set, quiet, no payload.
u128 indefinite() { return quad(true, top_exponent, u128{1} << (fraction_bits - 1)); }

}  // namespace

u128 quad_from_extended(softx::X80 x) {
    const bool negative = (x.sign_exponent & 0x8000) != 0;
    const unsigned exponent = x.sign_exponent & top_exponent;
    const bool normalised = (x.significand & integer_bit) != 0;
    const u128 fraction = u128{x.significand & ~integer_bit} << dropped_bits;
    if (exponent == 0) {
        // Denormals and pseudo-denormals: significand * 2^-16445, which is
        // binary128's subnormal grid shifted by 49 bits; a pseudo-denormal
        // reaches the smallest normal.
        const u128 scaled = u128{x.significand} << dropped_bits;
        return quad(negative, (scaled >> fraction_bits) != 0 ? 1 : 0, scaled & fraction_mask);
    }
    if (!normalised) return indefinite();  // unnormals, pseudo-infinities, pseudo-NaNs
    return quad(negative, exponent, fraction);
}

softx::X80 extended_from_quad(u128 q) {
    const bool negative = (q >> 127) != 0;
    const unsigned exponent = static_cast<unsigned>(q >> fraction_bits) & top_exponent;
    const u128 fraction = q & fraction_mask;
    const uint16_t sign = negative ? 0x8000 : 0;
    if (exponent == top_exponent) {
        if (fraction == 0) return {integer_bit, static_cast<uint16_t>(sign | top_exponent)};
        uint64_t payload = static_cast<uint64_t>(fraction >> dropped_bits);
        if (payload == 0) payload = integer_bit >> 1;  // a payload below the kept bits: quiet
        return {integer_bit | payload, static_cast<uint16_t>(sign | top_exponent)};
    }
    // significand * 2^(exponent - 16383 - 112), the significand with its
    // leading bit (none for zeros and subnormals, whose exponent reads as 1).
    const u128 significand = exponent == 0 ? fraction : fraction | (u128{1} << fraction_bits);
    const u128 rest = significand & ((u128{1} << dropped_bits) - 1);
    const u128 half = u128{1} << (dropped_bits - 1);
    u128 kept = significand >> dropped_bits;
    if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
    unsigned biased = exponent;
    if (kept >> 64 != 0) {  // rounded up to 2^64
        kept >>= 1;
        ++biased;
        if (biased == top_exponent)
            return {integer_bit, static_cast<uint16_t>(sign | top_exponent)};
    }
    // A subnormal that rounds up to 2^63 is the smallest normal.
    if (biased == 0 && (kept & integer_bit) != 0) biased = 1;
    return {static_cast<uint64_t>(kept), static_cast<uint16_t>(sign | biased)};
}

}  // namespace vkrt
