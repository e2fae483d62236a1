// The dates of --from, --to and --step.
#pragma once

#include <cstdint>

namespace batch {

struct DateRange {
    long double from = 0;
    long double to = 0;
    long double step = 0;  // not zero; negative to go back in time
};

// Date k (from 0): from + k * step, the product and the sum each rounded
// once in the extended format, so that no error accumulates over the
// range. False once the date lies beyond `to` (to itself included).
bool range_date(const DateRange& range, uint64_t k, long double& date);

// The number of dates of the range, for the progress shown (at least 1).
uint64_t range_size(const DateRange& range);

}  // namespace batch
