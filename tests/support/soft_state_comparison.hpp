// The evaluation of a state in the software extended format against the same
// evaluation on the x87 unit: all 66 slots and the polynomial arrays left
// behind as 10-byte patterns, and the six flags each raised (x86 only); and
// the records it runs on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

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
