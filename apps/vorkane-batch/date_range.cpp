// Dates of a range, each from its index.
#include "date_range.hpp"

namespace batch {

bool range_date(const DateRange& range, uint64_t k, long double& date) {
    date = range.from + static_cast<long double>(k) * range.step;
    return range.step > 0 ? date <= range.to : date >= range.to;
}

uint64_t range_size(const DateRange& range) {
    const long double steps = (range.to - range.from) / range.step;
    return steps < 1.8e19L ? static_cast<uint64_t>(steps) + 1 : UINT64_MAX;
}

}  // namespace batch
