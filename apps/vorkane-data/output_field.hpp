// One 25-character number field of the program's output file, read back
// exactly in the forms the program writes and no others.
#pragma once

#include <string>
#include <string_view>

namespace vkdata {

struct OutputField {
    std::string text;           // the field without its blanks
    long double value = 0;      // NaN for a field of asterisks
    long double half_unit = 0;  // half a unit of the last digit written
};

// Reads `field` (exactly 25 characters) when it has one of the program's
// shapes: fixed form (16 significant digits, or zero with 15 decimals,
// then four blanks), exponent form ("0." and 16 digits, then E+dd, E-dd or
// a signed three-digit exponent, for magnitudes below one tenth or from
// 10^16), Infinity or NaN right-justified, or 25 asterisks. False for
// anything else.
bool parse_output_field(std::string_view field, OutputField& out);

}  // namespace vkdata
