// The program's data file and the DE440 record layout it relies on, in the
// data tool's terms: record size, grid of 32-day records, and the 11 bodies'
// coefficient blocks, all taken from the program's own definition.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ephemeris/file_layout.hpp"

namespace vkdata {

using ephemeris::data_file_name;
using ephemeris::file_bytes;
using ephemeris::first_date;  // start of record 1
using ephemeris::km_per_au;
using ephemeris::last_date;
using ephemeris::record_bytes;
using ephemeris::record_count;
using ephemeris::record_days;
using ephemeris::record_values;

// One coefficient block of a DE record: 1-based start index, coefficients
// per component and sub-intervals per record (a row of the DE layout table).
struct Block {
    int start;
    int coefficients;
    int subintervals;
};

using ephemeris::body_count;

// Block i (0 to 10) of the bodies the program evaluates, three components
// each, and the body's name.
constexpr Block body_block(int i) {
    const ephemeris::Series& s = ephemeris::series[i];
    return {s.start, s.degree + 1, s.sub_intervals};
}
constexpr const char* body_name(int i) { return ephemeris::series[i].body; }

// Values a record needs at least to hold the 11 bodies.
inline constexpr int body_values = ephemeris::series_values;

// The record (1 to record_count) whose span starts at `start` and ends at
// `end`, or 0 when the pair is not one of the 32-day grid's.
int grid_record_number(double start, double end);

}  // namespace vkdata
