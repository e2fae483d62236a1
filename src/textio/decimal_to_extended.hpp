// Exact conversion of a decimal number to the nearest extended real, ties to
// even, with gradual underflow and overflow to infinity. The value is built
// from its fields with integer arithmetic only, so it does not depend on the
// floating-point unit's rounding mode and leaves the unit's state alone.
#pragma once

#include "textio/decimal_number.hpp"
#include "textio/extended_format.hpp"

namespace vkrt {

// Requires number.has_digit.
ExtendedBits decimal_to_extended(const DecimalNumber& number);

// d * 10^e to the nearest extended real, in native 128-bit arithmetic,
// when d is not zero and -26 <= e <= 27; false otherwise (the value then
// needs decimal_to_extended's general route).
bool small_decimal_to_extended(uint64_t d, int64_t e, bool negative, ExtendedBits& out);

// Rounds (q + a fraction that is non-zero when `sticky`) * 2^e2 to the
// nearest extended real, ties to even, with the same underflow and
// overflow; q is not zero. A quotient of 65 bits or more, with the
// remainder as sticky bit, rounds any ratio of integers exactly.
ExtendedBits round_to_extended(unsigned __int128 q, int e2, bool sticky, bool negative);

}  // namespace vkrt
