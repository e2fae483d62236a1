// vorkane_spans: the runs of records a handle's file holds, as the dates of
// the 32-day grid they cover.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ephemeris/file_layout.hpp"
#include "library/data_file.hpp"
#include "library/handle.hpp"
#include "vorkane.h"

namespace {

// True when some byte of the record is not zero; a real record's start
// date settles it at its first value.
bool holds_values(const double* record) {
    static constexpr unsigned char zeros[ephemeris::record_bytes] = {};
    return std::memcmp(reinterpret_cast<const unsigned char*>(&record[1]), zeros,
                       ephemeris::record_bytes) != 0;
}

double grid_date(int32_t record_start) {
    return ephemeris::first_date + ephemeris::record_days * (record_start - 1);
}

}  // namespace

extern "C" size_t vorkane_spans(vorkane_ephemeris* eph, double (*spans)[2], size_t capacity) {
    if (eph == nullptr) return 0;
    const vorkane_library::MappedDataFile& file = eph->file;
    size_t count = 0;
    int32_t first = 0;  // the first record of the run being looked at; 0: none
    for (int32_t n = 1; n <= ephemeris::record_count + 1; ++n) {
        const double* record = vorkane_library::mapped_record(file, n);
        const bool held = record != nullptr && holds_values(record);
        if (held && first == 0) first = n;
        if (held || first == 0) continue;
        if (count < capacity && spans != nullptr) {
            spans[count][0] = grid_date(first);
            spans[count][1] = grid_date(n);
        }
        ++count;
        first = 0;
    }
    return count;
}
