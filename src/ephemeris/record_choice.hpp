// The choice of the record that covers a date, shared by the program's record
// cache and the library's handles: the range test, the record number and the
// bracket test of a record just read, over the number type R (see
// number_type.hpp).
#pragma once

#include <cstdint>

#include "ephemeris/number_type.hpp"

namespace ephemeris {

// Both tests are ordered comparisons: tmin and tmax pass, infinities fail, a
// NaN passes.
template <typename R>
inline bool outside_range(const R& date) {
    return date > Constants<R>::tmax || date < Constants<R>::tmin;
}

// nr = (date - tmin) / 32 + 1, truncated; exact for every date in range, so
// nr = floor((date - tmin) / 32) + 1. A NaN gives -2147483648.
template <typename R>
inline int32_t record_number(const R& date) {
    using C = Constants<R>;
    const R nr = (date - C::tmin) / C::record_span + C::one;
    return truncate_to_int32(nr);
}

// True when record[1] (start date) and record[2] (end date) bracket the date.
template <typename R>
inline bool brackets(const double* record, const R& date) {
    return !(date < record[1] || date > record[2]);
}

}  // namespace ephemeris
