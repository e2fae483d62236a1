// The evaluation of a state in the software extended format against the same
// evaluation on the x87 unit: all 66 slots and the polynomial arrays left
// behind as 10-byte patterns, and the six flags each raised (x86 only); and
// the records it runs on.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace testing_support {

// Coefficients that test every class of operand: zeros of both signs, the
// smallest subnormal, a negative smallest normal, huge, infinite, quiet and
// signalling NaN, and ordinary values.
inline const double extreme_coefficients[] = {0.0,
                                              -0.0,
                                              5e-324,
                                              -2.2250738585072009e-308,
                                              1e300,
                                              -1e300,
                                              std::numeric_limits<double>::infinity(),
                                              -std::numeric_limits<double>::infinity(),
                                              std::numeric_limits<double>::quiet_NaN(),
                                              std::numeric_limits<double>::signaling_NaN(),
                                              1.0,
                                              -3.5e7};
inline constexpr unsigned extreme_coefficient_count =
    sizeof extreme_coefficients / sizeof extreme_coefficients[0];

// One record (values [1] to [1138]) and date; empty when both agree, else
// what differs.
std::string software_state_difference(const double* record, long double date);

struct StateTally {
    uint64_t cases = 0;
    uint64_t mismatches = 0;
    std::string first_mismatch;
};

// `dates` random dates (uniform in each record's span, and every
// sub-interval boundary with its neighbours now and then) over `records`,
// each a vector of 1139 values.
StateTally compare_states(const std::vector<std::vector<double>>& records, uint64_t dates,
                          uint64_t seed);

// Records of random coefficients from `seed`: of ephemeris size, with NaNs,
// signalling NaNs, denormals, huge values and infinities among them, and of
// any bit pattern; on the 32-day grid and off it.
std::vector<std::vector<double>> synthetic_records(uint64_t seed);

}  // namespace testing_support
