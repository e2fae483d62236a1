// The DAF layout written word by word: the file record, one summary record,
// one record of names, then the segments' data from word 385.
#include "support/spk_kernel_writer.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "support/de440_files.hpp"

namespace testing_support {

namespace {

// Julian date from which segment times count, in seconds.
constexpr double j2000 = 2451545.0;
constexpr double day = 86400.0;
// Three 1024-byte records hold 384 eight-byte words, so the data start at word 385.
constexpr int data_start_word = 385;

// Target and centre codes, the de440_table row (from 1) whose coefficients are copied, and the
// factor applied to them.
struct Segment {
    int target, centre, item;  // item from 1
    double scale;              // of the item's coefficients (0: a zero segment)
};

// Stores the value's bytes at `at`, reversed when swap is set; the string must already reach that
// far.
template <typename T>
void put(std::string& bytes, size_t at, T value, bool swap) {
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof raw);
    if (swap) std::reverse(raw, raw + sizeof raw);
    std::memcpy(bytes.data() + at, raw, sizeof raw);
}

std::vector<double> segment_words(const std::vector<std::vector<double>>& records,
                                  const Segment& s) {
    // Row fields: the 1-based index of the item's first coefficient, the coefficients per
    // component, and the subintervals per 32-day record.
    const int start = de440_table[s.item - 1][0], n = de440_table[s.item - 1][1],
              m = de440_table[s.item - 1][2];
    const double length = 32.0 / m;
    std::vector<double> words;
    for (const std::vector<double>& r : records) {
        for (int j = 0; j < m; ++j) {
            // Each subinterval gets its midpoint in seconds from J2000: start 2451536.5 with m = 4
            // and j = 0 gives (2451540.5 - 2451545) * 86400 = -388800. Its half-length and scaled
            // coefficients follow.
            words.push_back((r[0] + (j + 0.5) * length - j2000) * day);
            words.push_back(length / 2 * day);
            for (int k = 0; k < 3 * n; ++k) words.push_back(s.scale * r[start - 1 + j * 3 * n + k]);
        }
    }
    const double init = (records.front()[0] - j2000) * day;
    const double count = static_cast<double>(records.size() * m);
    // Trailer: first epoch, interval in seconds, words per interval (2 + 3n) and interval count;
    // de440_kernel reads these back from the end.
    for (double w : {init, length * day, 2.0 + 3 * n, count}) words.push_back(w);
    return words;
}

}  // namespace

std::string de440_kernel(const std::vector<std::vector<double>>& records, double emrat,
                         const KernelOptions& options) {
    std::vector<Segment> segments;
    for (int body = 1; body <= 9; ++body) segments.push_back({body, 0, body, 1.0});
    segments.push_back({10, 0, 11, 1.0});
    // The geocentric Moon item is scaled into the Moon about the barycentre and, with the opposite
    // factor, the Earth about it.
    segments.push_back({301, 3, 10, emrat / (1.0 + emrat)});
    segments.push_back({399, 3, 10, -1.0 / (1.0 + emrat)});
    segments.push_back({199, 1, 1, 0.0});
    segments.push_back({299, 2, 2, 0.0});
    // An omitted target loses both its summary and its data, and the segment count drops by one.
    std::erase_if(segments, [&](const Segment& s) { return s.target == options.omitted_target; });

    const bool swap = options.big_endian;
    // The file record, the summary record and the name record, each 1024 bytes.
    std::string file(3 * 1024, '\0');
    std::memcpy(file.data(), "DAF/SPK ", 8);
    // 2 doubles and 6 integers per summary.
    put<int32_t>(file, 8, 2, swap);
    put<int32_t>(file, 12, 6, swap);
    const std::string name = "vorkane test kernel";
    std::memcpy(file.data() + 16, std::string(name + std::string(60 - name.size(), ' ')).data(),
                60);
    // Record 2 is both the first and the last summary record.
    put<int32_t>(file, 76, 2, swap);
    put<int32_t>(file, 80, 2, swap);
    std::memcpy(file.data() + 88, swap ? "BIG-IEEE" : "LTL-IEEE", 8);
    static const char ftp[] = "FTPSTR:\r:\n:\r\n:\r\x00:\x81:\x10\xce:ENDFTP";
    // sizeof - 1 drops only the final terminator; the embedded zero byte is written.
    std::memcpy(file.data() + 699, ftp, sizeof ftp - 1);

    put<double>(file, 1024 + 16, static_cast<double>(segments.size()), swap);
    int64_t word = data_start_word;
    for (size_t i = 0; i < segments.size(); ++i) {
        const std::vector<double> words = segment_words(records, segments[i]);
        // Summaries start after three control doubles, and each takes 5 words: 2 doubles plus 6
        // four-byte integers.
        const size_t at = 1024 + (3 + 5 * i) * 8;
        put<double>(file, at, words[words.size() - 4], swap);
        // The end epoch is the first epoch plus interval length times count.
        put<double>(file, at + 8, words[words.size() - 4] + words[words.size() - 3] * words.back(),
                    swap);
        const int32_t ints[6] = {segments[i].target,
                                 segments[i].centre,
                                 1,
                                 options.data_type,
                                 static_cast<int32_t>(word),
                                 static_cast<int32_t>(word + words.size() - 1)};
        for (int k = 0; k < 6; ++k) put<int32_t>(file, at + 16 + 4 * k, ints[k], swap);
        const std::string label = "DE-0440LE-0440 segment " + std::to_string(i + 1);
        // Each segment name takes 40 bytes of the third record.
        std::memcpy(file.data() + 2048 + 40 * i, label.data(), label.size());
        const size_t from = file.size();
        file.resize(from + 8 * words.size());
        for (size_t k = 0; k < words.size(); ++k) put<double>(file, from + 8 * k, words[k], swap);
        word += static_cast<int64_t>(words.size());
    }
    // The free address is the word just past the last segment's data.
    put<int32_t>(file, 84, static_cast<int32_t>(word), swap);
    // Pads the file to a whole number of 1024-byte records.
    file.resize((file.size() + 1023) / 1024 * 1024, '\0');
    return file;
}

}  // namespace testing_support
