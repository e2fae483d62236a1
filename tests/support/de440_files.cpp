// Header record 1 of the DE binary format, from its start: three 84-character
// title lines, 400 six-character constant names, start date, end date and
// step, NCON, the astronomical unit, the Earth-Moon mass ratio, the layout
// table of items 1 to 12, the ephemeris number, the row of item 13, and
// (NCON above 400) further names and the rows of items 14 and 15.
#include "support/de440_files.hpp"

#include <cstdint>
#include <cstring>

namespace testing_support {

namespace {

constexpr size_t record = de440_ncoeff * 8;
constexpr double first_date = 2287184.5;

template <typename T>
void store(std::string& bytes, size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

void store_row(std::string& bytes, size_t at, int item) {
    for (int j = 0; j < 3; ++j) store<int32_t>(bytes, at + 4 * j, de440_table[item][j]);
}

}  // namespace

std::string de_binary_header(double step) {
    std::string h(record, ' ');
    store(h, 2652, first_date);
    store(h, 2660, first_date + 32.0 * 12556);
    store(h, 2668, step);
    store<int32_t>(h, 2676, 645);
    store(h, 2680, 149597870.7);
    store(h, 2688, 81.3005682);
    for (int i = 0; i < 12; ++i) store_row(h, 2696 + 12 * i, i);
    store<int32_t>(h, 2840, 440);
    store_row(h, 2844, 12);
    for (int i = 13; i < 15; ++i) store_row(h, 4326 + 12 * (i - 13), i);
    return h + std::string(record, '\0');  // record 2: the constants, unread
}

}  // namespace testing_support
