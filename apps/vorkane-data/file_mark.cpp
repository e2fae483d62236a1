// The marks are short texts, zero-padded, so that a look at the bytes of a
// record says what made it.
#include "vorkane-data/file_mark.hpp"

#include <cstring>
#include <initializer_list>

#include "vorkane-data/data_layout.hpp"

namespace vkdata {

namespace {

// Bytes from value 1019 to the last value of a record; with values up to 1138, that is 120 values
// or 960 bytes.
constexpr int mark_bytes = (record_values - mark_first_value + 1) * 8;

const char* mark_words(Origin origin) {
    switch (origin) {
    case Origin::published_de: return "vorkane-data 1: from a published DE file";
    case Origin::spk_kernel: return "vorkane-data 1: from an SPK kernel";
    case Origin::approximate: return "vorkane-data 1: approximate demo data, not DE440";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

// mark_first_value counts from 1, hence the - 1.
unsigned char* mark_area(double* record) {
    return reinterpret_cast<unsigned char*>(record + mark_first_value - 1);
}

}  // namespace

void write_mark(Origin origin, double* record) {
    unsigned char* area = mark_area(record);
    // Zeroing the whole area first leaves every byte after the text zero, which read_mark relies
    // on when it compares whole areas.
    std::memset(area, 0, mark_bytes);
    const char* words = mark_words(origin);
    std::memcpy(area, words, std::strlen(words) + 1);  // with its NUL, as zero padding
}

// Each known mark is rebuilt with write_mark and compared over all its bytes, so a matching text
// with other bytes in the padding reads as foreign.
Mark read_mark(const double* record) {
    unsigned char area[mark_bytes];
    std::memcpy(area, record + mark_first_value - 1, mark_bytes);
    static const unsigned char zero[mark_bytes] = {};
    if (std::memcmp(area, zero, mark_bytes) == 0) return Mark::unmarked;
    for (Origin origin : {Origin::published_de, Origin::spk_kernel, Origin::approximate}) {
        // A full-length record, so mark_area lands inside it; only its mark area is written and
        // compared.
        double expected[record_values];
        write_mark(origin, expected);
        if (std::memcmp(area, mark_area(expected), mark_bytes) == 0) {
            return origin == Origin::published_de ? Mark::published_de
                   : origin == Origin::spk_kernel ? Mark::spk_kernel
                                                  : Mark::approximate;
        }
    }
    return Mark::foreign;
}

const char* mark_text(Mark mark) {
    switch (mark) {
    case Mark::unmarked: return "unmarked records (an earlier vorkane-data)";
    case Mark::published_de: return "a published DE file";
    case Mark::spk_kernel: return "an SPK kernel";
    case Mark::approximate: return "the approximate demo data (not DE440)";
    case Mark::foreign: return "records marked by something else";
    }
    return "";
}

}  // namespace vkdata
