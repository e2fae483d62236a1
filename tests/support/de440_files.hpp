// DE440 files as JPL publishes them, for tests and benchmarks that write
// their own: the layout table and the header records of the binary format.
#pragma once

#include <string>

namespace testing_support {

// The DE440 layout table, items 1 to 15 (start, coefficients per component,
// sub-intervals), as JPL publishes it: kept here as independent evidence,
// not taken from the program's definition.
inline constexpr int de440_table[15][3] = {{3, 14, 4},   {171, 10, 2}, {231, 13, 2}, {309, 11, 1},
                                           {342, 8, 1},  {366, 7, 1},  {387, 6, 1},  {405, 6, 1},
                                           {423, 6, 1},  {441, 13, 8}, {753, 11, 2}, {819, 10, 4},
                                           {899, 10, 4}, {1019, 0, 0}, {1019, 0, 0}};

inline constexpr int de440_ncoeff = 1018;

// Header records 1 and 2 of a DE binary file with 645 constants, as
// published, with this record step in days.
std::string de_binary_header(double step = 32.0);

}  // namespace testing_support
