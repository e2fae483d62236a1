// The prefetch of a mapped record's series; see record_prefetch.hpp.
#include "library/record_prefetch.hpp"

#include <cstddef>

#include "ephemeris/file_layout.hpp"

namespace vorkane_library {

namespace {

constexpr uintptr_t page_bytes = 4096;
constexpr uintptr_t line_bytes = 64;

// One load from each page that [first, end) touches: at `first`, then at
// the start of each page after it.
void translate_pages(const char* first, const char* end) {
    const uintptr_t into_page = reinterpret_cast<uintptr_t>(first) & (page_bytes - 1);
    for (const char* byte = first; byte < end; byte += page_bytes - (byte == first ? into_page : 0))
        asm volatile("" : : "r"(*reinterpret_cast<const volatile char*>(byte)));
}

// Rows of ephemeris::series (body k - 1) in the order the evaluation sums
// them: the Sun and Venus, the Earth-Moon barycentre, the Moon, Mercury,
// Mars and Pluto, Jupiter and Saturn, Uranus and Neptune.
constexpr int evaluation_order[ephemeris::body_count] = {10, 1, 2, 9, 0, 3, 8, 4, 5, 6, 7};

}  // namespace

void prefetch_record(const double* record, int32_t number, double date) {
    translate_pages(reinterpret_cast<const char*>(&record[1]),
                    reinterpret_cast<const char*>(&record[ephemeris::series_values + 1]));
    const double days = date - (ephemeris::first_date + ephemeris::record_days * (number - 1));
    for (const int row : evaluation_order) {
        const ephemeris::Series& body = ephemeris::series[row];
        int m = static_cast<int>(days * body.sub_intervals / ephemeris::record_days);
        m = m < 0 ? 0 : m >= body.sub_intervals ? body.sub_intervals - 1 : m;
        const int values = ephemeris::sub_interval_values(body);
        const char* first = reinterpret_cast<const char*>(&record[body.start + values * m]);
        const char* last =
            reinterpret_cast<const char*>(&record[body.start + values * (m + 1) - 1]);
        for (const char* line = first; line <= last + (line_bytes - 1); line += line_bytes)
            __builtin_prefetch(line);
    }
}

}  // namespace vorkane_library
