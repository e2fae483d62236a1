// Dates of a range, each from its index, in the extended format (the slots'
// number type: the software format where the processor has no x87 unit).
#include "date_range.hpp"

#include "platform/extended_real.hpp"

namespace batch {

namespace {

using vkrt::program_real, vkrt::real, vkrt::widened;

// k exactly: its two 32-bit halves are exact in binary64, and so are the
// product and the sum in the extended format's 64 bits.
real index_value(uint64_t k) {
    return widened<real>(static_cast<double>(k >> 32)) * 4294967296.0 +
           widened<real>(static_cast<double>(k & 0xFFFFFFFFU));
}

}  // namespace

bool range_date(const DateRange& range, uint64_t k, long double& date) {
    const real& step = program_real(range.step);
    const real& to = program_real(range.to);
    real& value = program_real(date);
    value = program_real(range.from) + index_value(k) * step;
    return step > 0.0 ? value <= to : to <= value;
}

uint64_t range_size(const DateRange& range) {
    long double steps = 0;
    program_real(steps) =
        (program_real(range.to) - program_real(range.from)) / program_real(range.step);
    const double count = vkrt::nearby_binary64(steps);
    return count < 1.8e19 ? static_cast<uint64_t>(count) + 1 : UINT64_MAX;
}

}  // namespace batch
