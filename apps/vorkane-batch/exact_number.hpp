// Extended reals as decimal text that reads back to the same value: 21
// significant digits, rounded once from the exact binary value (21 digits
// tell any two extended reals apart, 20 do not), by the project's exact
// decimal conversion, never by the host's printf.
#pragma once

#include <string>

namespace batch {

inline constexpr int exact_digits = 21;

// "-d.dddddddddddddddddddde+XX": one digit before the point, 20 after, an
// exponent of at least two digits. Zeros keep their sign ("0.000...e+00");
// infinities and NaNs are written "inf", "-inf" and "nan", or `non_finite`
// when it is given.
void append_scientific(long double x, std::string& out, const char* non_finite = nullptr);

// The same written at `to`, at most `longest_number` bytes (`non_finite`
// included); the end of what was written.
inline constexpr size_t longest_number = 32;  // "-d." 20 digits "e-" and five
char* put_scientific(long double x, char* to, const char* non_finite = nullptr);

// The same digits without an exponent when the value lies in [1, 10^21):
// "2451545.00000000000000"; otherwise as append_scientific.
void append_positional(long double x, std::string& out, const char* non_finite = nullptr);

// The same written at `to`, at most `longest_number` bytes; the end of what
// was written.
char* put_positional(long double x, char* to, const char* non_finite = nullptr);

}  // namespace batch
