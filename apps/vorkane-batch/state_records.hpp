// One date and its state in the output: the 21 records of vorkane.out
// (1567 bytes), or the raw extended reals.
#pragma once

#include <string>

namespace batch {

// Appends the date under (g25.16) and state[0..59] under (3g25.16), every
// record ended by CR LF, edited as the program's start-up settings edit them.
void append_state_records(const long double& date, const long double* state, std::string& out);

// Bytes per date in the raw form: the date and the 66 slots, 10 bytes each.
inline constexpr size_t raw_bytes_per_date = 67 * 10;

// Writes the 10 bytes of one extended real, as below, at `to`.
void write_raw_value(const long double& x, char* to);

// Makes room for `values` raw values at the end of `out`; where they go.
char* grow(std::string& out, size_t values);

// Appends the 10 bytes of the date, then those of state[0..65], each the
// x87 extended real's little-endian pattern (significand, then sign and
// exponent).
void append_raw_state(const long double& date, const long double* state, std::string& out);

}  // namespace batch
