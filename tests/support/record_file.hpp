// Synthetic data files in the program's record layout: 9104-byte records of
// 1138 little-endian binary64 values, record n at byte (n - 1) * 9104. Files
// are written sparse: only the chosen records take space on disk.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ephemeris/file_layout.hpp"

namespace testing_support {

using ephemeris::first_date;
using ephemeris::record_bytes;
using ephemeris::record_count;
using ephemeris::record_days;
using ephemeris::record_values;

using Record = std::array<double, record_values>;

// Record n on the 32-day grid: start and end dates set, coefficients zero.
Record grid_record(int n);

class RecordFile {
public:
    // Creates (or truncates) the file with `records` zero records.
    RecordFile(const std::string& path, int64_t records = record_count);
    // Writes record n (1-based).
    void put(int n, const Record& record);
    // Sets the file length in bytes (to make partial records).
    void resize(int64_t bytes);

private:
    std::string path_;
};

}  // namespace testing_support
