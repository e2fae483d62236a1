// The common record of free-form input read at speed: one plain decimal
// number and nothing else, such as "2451545.25" or " -1.5e-3\r". Any other
// record is left to the full scanner (scan_real_list), which gives the same
// value for every record this accepts.
#pragma once

#include <cstddef>

#include "textio/extended_format.hpp"

namespace vkrt {

// text[0..length-1] is a record without its line feed, followed by a line
// feed or the end of the file. True with the value scan_real_list reads
// from it when the record is blanks (spaces, tabs, carriage returns), an
// optional sign, digits with at most one full stop, optionally an exponent
// letter (E, D or Q) with an optional sign and digits, then blanks only,
// and the number's value is within the reach of native arithmetic (at most
// 19 significant digits, trailing zeros aside, and a modest exponent).
// False otherwise, with `value` left as it was.
bool scan_plain_number(const char* text, size_t length, ExtendedBits& value);

}  // namespace vkrt
