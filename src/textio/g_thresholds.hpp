// The magnitudes at which G editing with d significant digits changes shape,
// computed in extended arithmetic, each operation rounded to nearest, exactly
// in the order written below, once for each number type. On the x87 unit they
// are evaluated while compiling; in the software extended format once, at
// the first use, without touching the flag word. Either way they do not
// change with the state of the unit at run time.
#pragma once

#include <array>

#include "platform/extended_real.hpp"
#include "textio/small_powers.hpp"

namespace vkrt {

inline constexpr int max_g_digits = 18;

template <typename R>
struct GThresholdsOf {
    R margin;               // P = 1 - 0.5/10^d
    R lower;                // T = P * (the double nearest 0.1)
    R reach[max_g_digits];  // t(j) = 10^j * P, j = 0 .. d-1
    R power;                // 10^d, exact
};
using GThresholds = GThresholdsOf<long double>;

// The constants the thresholds are made of, as values of R, fixed when
// compiled (the software format's are its bit patterns: making them at run
// time would take arithmetic in long double). 10^j for 0 <= j <= max_g_digits
// is below 2^64, so its conversion is exact.
static_assert(max_g_digits <= max_small_ten_exponent);
template <typename R>
struct GConstants {
    static constexpr R half = number<R>(0.5L);
    static constexpr R one = number<R>(1.0L);
    static constexpr R tenth = number<R>(static_cast<long double>(0.1));  // the double nearest 0.1
    static constexpr std::array<R, max_g_digits + 1> powers_of_ten = [] {
        std::array<R, max_g_digits + 1> powers{};
        for (int j = 0; j <= max_g_digits; ++j)
            powers[j] = number<R>(static_cast<long double>(power_of_ten(j)));
        return powers;
    }();
};

template <typename R>
constexpr GThresholdsOf<R> make_g_thresholds(int d) {
    using C = GConstants<R>;
    GThresholdsOf<R> thresholds{};
    thresholds.power = C::powers_of_ten[d];
    const R half_unit = C::half / thresholds.power;
    thresholds.margin = C::one - half_unit;
    thresholds.lower = thresholds.margin * C::tenth;
    for (int j = 0; j < d; ++j) thresholds.reach[j] = C::powers_of_ten[j] * thresholds.margin;
    return thresholds;
}

template <typename R>
constexpr std::array<GThresholdsOf<R>, max_g_digits + 1> make_g_threshold_table() {
    std::array<GThresholdsOf<R>, max_g_digits + 1> table{};
    // The table has max_g_digits + 1 entries; cppcheck misreads its size.
    // cppcheck-suppress containerOutOfBounds
    for (int d = 1; d <= max_g_digits; ++d) table[d] = make_g_thresholds<R>(d);
    return table;
}

// Indexed by d, 1 to max_g_digits: the x87 unit's, fixed when compiled.
inline constexpr std::array<GThresholds, max_g_digits + 1> g_thresholds =
    make_g_threshold_table<long double>();

// The same table in the software extended format.
const std::array<GThresholdsOf<softx::Real>, max_g_digits + 1>& soft_g_thresholds();

// The table for the number type R, indexed by d.
template <typename R>
const GThresholdsOf<R>& g_thresholds_of(int d) {
    if constexpr (std::is_same_v<R, softx::Real>) {
        return soft_g_thresholds()[d];
    } else {
        return g_thresholds[d];
    }
}

}  // namespace vkrt
