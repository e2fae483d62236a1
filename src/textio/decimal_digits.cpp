// Exact decimal rounding of binary values. The value times a power of ten is
// the fraction numerator / denominator of two big integers; one long division
// gives the integer part and the remainder, and the remainder against half
// the denominator decides the single rounding step.
#include "textio/decimal_digits.hpp"

#include <array>
#include <cstddef>

#include "diagnostics/report.hpp"
#include "textio/big_unsigned.hpp"
#include "textio/small_powers.hpp"

namespace vkrt {

namespace {

using u128 = unsigned __int128;

// floor(value * 10^scale), and the rest compared with one half (-1, 0, 1).
struct Scaled {
    u128 floor;
    int rest_against_half;
};

int compare_with_half(u128 rest, int bits) {
    const u128 half = static_cast<u128>(1) << (bits - 1);
    return rest < half ? -1 : rest == half ? 0 : 1;
}

// The common case in native 128-bit arithmetic: for 0 <= scale <= 27,
// significand * 5^scale is below 2^128 and the power of two is a shift.
// False when the value needs the general case or the floor reaches
// 2^floor_bits.
inline bool scale_in_128_bits(const BinaryValue& value, int scale, int floor_bits, Scaled& out) {
    if (scale < 0 || scale > max_small_five_exponent) return false;
    const uint64_t five_power = power_of_five(scale);
    const u128 product = static_cast<u128>(value.significand) * five_power;
    const int twos = value.exponent + scale;
    if (twos >= 0) {
        // An integer: exact when it stays below 2^floor_bits.
        if (twos >= floor_bits || (product >> (floor_bits - twos)) != 0) return false;
        out = {product << twos, -1};
        return true;
    }
    const int shift = -twos;
    if (shift >= 128 || (product >> shift) >> floor_bits != 0) return false;
    const u128 rest = product & ((static_cast<u128>(1) << shift) - 1);
    out = {product >> shift, compare_with_half(rest, shift)};
    return true;
}

// value * 10^scale = significand * 2^twos * 5^scale with twos = exponent +
// scale; negative powers go to the denominator. The floor must stay below
// 2^floor_bits (at most 127).
[[gnu::noinline]] Scaled scale_by_big_integers(const BinaryValue& value, int scale,
                                               int floor_bits) {
    EditInteger numerator(value.significand);
    EditInteger denominator(1);
    const int twos = value.exponent + scale;
    if (scale >= 0) numerator.multiply_power_of_five(scale);
    else denominator.multiply_power_of_five(-scale);
    if (twos >= 0) numerator.shift_left(twos);
    else denominator.shift_left(-twos);

    u128 quotient = 0;
    EditInteger step = denominator;
    step.shift_left(floor_bits - 1);
    for (int bit = floor_bits - 1; bit >= 0; --bit) {
        if (compare(numerator, step) >= 0) {
            numerator.subtract(step);
            quotient |= static_cast<u128>(1) << bit;
        }
        step.shift_right_one();
    }
    if (compare(numerator, denominator) >= 0) {
        internal_error(nullptr, "decimal conversion quotient out of range");
    }
    numerator.shift_left(1);
    return {quotient, compare(numerator, denominator)};
}

// The same, the common case on the spot and the general one in its own
// function.
inline Scaled scale_exactly(const BinaryValue& value, int scale, int floor_bits) {
    Scaled fast;
    if (scale_in_128_bits(value, scale, floor_bits, fast)) return fast;
    return scale_by_big_integers(value, scale, floor_bits);
}

u128 rounded(const Scaled& scaled) {
    const bool up =
        scaled.rest_against_half > 0 || (scaled.rest_against_half == 0 && (scaled.floor & 1) != 0);
    return scaled.floor + (up ? 1 : 0);
}

// 10^k for |k| <= 38 as a 64-bit significand with its top bit set (cut,
// not rounded: it serves guesses only) and the position of its top bit.
struct PowerOfTen {
    uint64_t significand;
    int top_bit;
};

constexpr int guessed_powers = 38;
constexpr size_t guessed_count = 2 * guessed_powers + 1;  // 10^-38 to 10^38
using GuessTable = std::array<PowerOfTen, guessed_count>;

constexpr int u128_top_bit(u128 x) {
    int top = 0;
    while ((x >> 1) != 0) {
        x >>= 1;
        ++top;
    }
    return top;
}

constexpr GuessTable powers_of_ten_to_guess() {
    GuessTable table{};
    u128 power = 1;
    for (int k = 0; k <= guessed_powers; ++k) {
        const int top = u128_top_bit(power);
        const u128 normal = top >= 63 ? power >> (top - 63) : power << (63 - top);
        const int index = guessed_powers + k;
        table[static_cast<size_t>(index)] = {static_cast<uint64_t>(normal), top};
        power *= 10;
    }
    // 10^-k: each one the one before divided by ten, to 64 bits.
    uint64_t significand = uint64_t{1} << 63;
    int top = 0;
    for (int k = 1; k <= guessed_powers; ++k) {
        u128 quotient = (static_cast<u128>(significand) << 64) / 10;
        const int shift = u128_top_bit(quotient) - 63;
        significand = static_cast<uint64_t>(quotient >> shift);
        top += shift - 64;
        const int index = guessed_powers - k;
        table[static_cast<size_t>(index)] = {significand, top};
    }
    return table;
}

constexpr auto guess_powers = powers_of_ten_to_guess();
static_assert(guess_powers[guessed_powers + 1].top_bit == 3);
static_assert(guess_powers[guessed_powers - 1].top_bit == -4);
static_assert(guess_powers[guessed_powers - 1].significand == 0xCCCCCCCCCCCCCCCCu);

// floor(log10(value)) + 1, or one off when the value lies within about
// 2^-63 of a power of ten or far from 1: first from the position of the top
// bit (log10(2) * 2^32 = 1292913986.08), which gives it or one less, then
// raised by one where the value reaches that power of ten.
inline int estimated_decimal_exponent(const BinaryValue& value) {
    const int leading_zeros = __builtin_clzll(value.significand);
    const int top_bit = value.exponent + 63 - leading_zeros;
    const int64_t scaled = int64_t{top_bit} * 1292913986;
    const int estimate = static_cast<int>(scaled >> 32) + 1;  // arithmetic shift: floor
    if (estimate < -guessed_powers || estimate > guessed_powers) return estimate;
    const int index = estimate + guessed_powers;
    const PowerOfTen& power = guess_powers[static_cast<size_t>(index)];
    const bool reaches =
        power.top_bit == top_bit && value.significand << leading_zeros >= power.significand;
    return reaches ? estimate + 1 : estimate;
}

u128 wide_power_of_ten(int k) {
    return k <= max_small_ten_exponent
               ? power_of_ten(k)
               : static_cast<u128>(power_of_ten(k - max_small_ten_exponent)) *
                     power_of_ten(max_small_ten_exponent);
}

// The value rounded to `count` significant digits, below 2^floor_bits.
template <typename Digits>
Digits significant(const BinaryValue& value, int count, int floor_bits) {
    int exponent = estimated_decimal_exponent(value);
    const u128 top = wide_power_of_ten(count);
    const u128 bottom = wide_power_of_ten(count - 1);
    for (;;) {
        const Scaled scaled = scale_exactly(value, count - exponent, floor_bits);
        if (scaled.floor >= top) {
            ++exponent;
        } else if (scaled.floor < bottom) {
            --exponent;
        } else {
            const u128 digits = rounded(scaled);
            if (digits == top) return {static_cast<decltype(Digits::digits)>(bottom), exponent + 1};
            return {static_cast<decltype(Digits::digits)>(digits), exponent};
        }
    }
}

}  // namespace

uint64_t round_to_decimals(const BinaryValue& value, int decimals) {
    return static_cast<uint64_t>(rounded(scale_exactly(value, decimals, 64)));
}

SignificantDigits round_to_significant(const BinaryValue& value, int count) {
    return significant<SignificantDigits>(value, count, 64);
}

WideSignificantDigits round_to_wide_significant(const BinaryValue& value, int count) {
    return significant<WideSignificantDigits>(value, count, 127);
}

}  // namespace vkrt
