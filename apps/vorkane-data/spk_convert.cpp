// From the kernel's segments to DE records. An SPK summary holds the start
// and end epochs (TDB seconds past JD 2451545.0), then target, centre,
// frame, data type and the first and last word of the segment's data. A
// type 2 segment holds N records of RSIZE words (MID and RADIUS of the
// sub-interval in seconds, then the X, Y and Z coefficients in km) and ends
// with INIT, INTLEN, RSIZE and N. Chebyshev coefficients do not depend on
// the unit of time, so DE440's are copied as they stand.
#include "vorkane-data/spk_convert.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "vorkane-data/daf_file.hpp"
#include "vorkane-data/data_error.hpp"

namespace vkdata {

namespace {

constexpr double j2000 = 2451545.0;
constexpr double seconds_per_day = 86400.0;
constexpr int chebyshev_position = 2;  // SPK data type 2
constexpr int frame_j2000 = 1;
constexpr int moon_item = 10;
constexpr int64_t records_per_read = 512;
// Midpoints agree with the grid to far better than this in DE440 kernels;
// the coefficients would not change with a slightly different midpoint.
constexpr double midpoint_tolerance_seconds = 1e-3;

// Where each DE item comes from: the system barycentres of Mercury to
// Pluto, the Earth-Moon barycentre and the Sun about the solar-system
// barycentre; the geocentric Moon is the Moon minus the Earth, both about
// the Earth-Moon barycentre.
struct Source {
    int item;
    int target;
    int centre;
};
constexpr Source sources[] = {{1, 1, 0}, {2, 2, 0},   {3, 3, 0},    {4, 4, 0},
                              {5, 5, 0}, {6, 6, 0},   {7, 7, 0},    {8, 8, 0},
                              {9, 9, 0}, {11, 10, 0}, {10, 301, 3}, {10, 399, 3}};

struct SpkSegment {
    int number;  // from 1, in file order
    double start, end;
    int target, centre, frame, type;
    int64_t first, last;
};

// A type 2 segment as the conversion reads it.
struct Series {
    const SpkSegment* segment;
    double init, intlen;
    int64_t rsize, count;
    double from, to;  // seconds covered by both its records and its summary
};

using Plan = std::vector<std::vector<Series>>;  // per source, its segments

const char* naif_name(int id) {
    switch (id) {
    case 0: return "solar-system barycentre";
    case 1: return "Mercury barycentre";
    case 2: return "Venus barycentre";
    case 3: return "Earth-Moon barycentre";
    case 4: return "Mars barycentre";
    case 5: return "Jupiter barycentre";
    case 6: return "Saturn barycentre";
    case 7: return "Uranus barycentre";
    case 8: return "Neptune barycentre";
    case 9: return "Pluto barycentre";
    case 10: return "Sun";
    case 199: return "Mercury";
    case 299: return "Venus";
    case 301: return "Moon";
    case 399: return "Earth";
    }
    return nullptr;
}

std::string body_text(int id) {
    const char* name = naif_name(id);
    return std::to_string(id) + (name ? std::string(" (") + name + ")" : "");
}

std::string pair_text(int target, int centre) {
    return body_text(target) + " about " + body_text(centre);
}

std::string number_text(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

double jd_of(double seconds) { return j2000 + seconds / seconds_per_day; }

// Seconds past J2000 of the start of grid record n: exact, the dates being
// halves of whole days.
double grid_seconds(int n) {
    return (first_date + record_days * (n - 1) - j2000) * seconds_per_day;
}

bool whole(double x) { return std::isfinite(x) && x == std::floor(x); }

std::vector<SpkSegment> spk_segments(const DafFile& daf) {
    if (daf.id_word() != "DAF/SPK ") {
        throw DataError(daf.path() + ": a DAF file of another kind ('" + daf.id_word() +
                        "'), not an SPK kernel");
    }
    if (daf.nd() != 2 || daf.ni() != 6) {
        throw DataError(daf.path() + ": ND " + std::to_string(daf.nd()) + " and NI " +
                        std::to_string(daf.ni()) + ", not 2 and 6 as in an SPK kernel");
    }
    std::vector<SpkSegment> segments;
    for (const DafSummary& s : daf.summaries()) {
        const std::vector<int32_t>& i = s.integers;
        segments.push_back({static_cast<int>(segments.size()) + 1, s.doubles[0], s.doubles[1], i[0],
                            i[1], i[2], i[3], i[4], i[5]});
    }
    return segments;
}

[[noreturn]] void not_de440(const std::string& file, const SpkSegment& s, const std::string& why) {
    throw DataError(file + ": not DE440's kernel: segment " + std::to_string(s.number) + " (" +
                    pair_text(s.target, s.centre) + "): " + why);
}

Series type2_series(const DafFile& daf, const SpkSegment& s, const Block& block) {
    const std::string& file = daf.path();
    if (s.type != chebyshev_position) {
        not_de440(file, s,
                  "data type " + std::to_string(s.type) + ", not 2 (Chebyshev, position only)");
    }
    if (s.frame != frame_j2000)
        not_de440(file, s, "frame " + std::to_string(s.frame) + ", not 1 (J2000)");
    if (s.first < 1 || s.last - s.first + 1 < 4 || s.last > daf.words()) {
        not_de440(file, s,
                  "its data, words " + std::to_string(s.first) + " to " + std::to_string(s.last) +
                      ", do not lie in the file");
    }
    double trailer[4];
    daf.read_words(s.last - 3, 4, trailer);
    const double init = trailer[0], intlen = trailer[1], rsize = trailer[2], count = trailer[3];
    const double want_rsize = 2.0 + 3.0 * block.coefficients;
    const double want_intlen = record_days * seconds_per_day / block.subintervals;
    if (rsize != want_rsize || intlen != want_intlen) {
        not_de440(file, s,
                  number_text((rsize - 2) / 3) + " coefficients per component over " +
                      number_text(intlen / seconds_per_day) + "-day sub-intervals; DE440 has " +
                      std::to_string(block.coefficients) + " over " +
                      number_text(record_days / block.subintervals) + "-day ones");
    }
    if (!whole(count) || count < 1 ||
        count * rsize + 4 != static_cast<double>(s.last - s.first + 1)) {
        not_de440(file, s,
                  number_text(count) + " records of " + number_text(rsize) +
                      " words do not fill its data");
    }
    if (!whole(init) || std::fmod(init - grid_seconds(1), intlen) != 0) {
        not_de440(file, s,
                  "its sub-intervals start at JD " + number_text(jd_of(init)) +
                      ", off DE440's 32-day grid from JD 2287184.5");
    }
    return {&s,
            init,
            intlen,
            static_cast<int64_t>(rsize),
            static_cast<int64_t>(count),
            std::max(init, s.start),
            std::min(init + count * intlen, s.end)};
}

Plan plan_kernel(const DafFile& daf, const std::vector<SpkSegment>& segments) {
    Plan plan;
    std::string missing;
    for (const Source& source : sources) {
        plan.emplace_back();
        for (const SpkSegment& s : segments) {
            if (s.target != source.target || s.centre != source.centre) continue;
            plan.back().push_back(type2_series(daf, s, body_block(source.item - 1)));
        }
        if (plan.back().empty())
            missing += (missing.empty() ? "" : "; ") + pair_text(source.target, source.centre);
    }
    if (!missing.empty())
        throw DataError(daf.path() + ": not DE440's kernel: no segment for " + missing);
    return plan;
}

// The segment of the list that covers the whole record from `start`, or null.
const Series* covering(const std::vector<Series>& list, double start) {
    const double end = start + record_days * seconds_per_day;
    for (const Series& s : list) {
        if (s.from <= start && end <= s.to) return &s;
    }
    return nullptr;
}

std::vector<int> covered_records(const Plan& plan) {
    std::vector<int> records;
    for (int n = 1; n <= record_count; ++n) {
        const double start = grid_seconds(n);
        bool all = true;
        for (const std::vector<Series>& list : plan) all = all && covering(list, start) != nullptr;
        if (all) records.push_back(n);
    }
    return records;
}

// Records of one segment read a few hundred at a time, in date order.
class SeriesRecords {
public:
    explicit SeriesRecords(const DafFile& daf) : daf_(daf) {}
    const double* record(const Series& s, int64_t k) {
        if (&s != series_ || k < first_ || k >= first_ + held_) {
            series_ = &s;
            first_ = k;
            held_ = std::min(records_per_read, s.count - k);
            words_.resize(static_cast<size_t>(held_ * s.rsize));
            daf_.read_words(s.segment->first + k * s.rsize, held_ * s.rsize, words_.data());
        }
        return words_.data() + (k - first_) * s.rsize;
    }

private:
    const DafFile& daf_;
    const Series* series_ = nullptr;
    int64_t first_ = 0;
    int64_t held_ = 0;
    std::vector<double> words_;
};

void check_midpoint(const std::string& file, const Series& s, int64_t k, const double* record,
                    double mid) {
    if (std::fabs(record[0] - mid) <= midpoint_tolerance_seconds &&
        std::fabs(record[1] - s.intlen / 2) <= midpoint_tolerance_seconds) {
        return;
    }
    not_de440(file, *s.segment,
              "record " + std::to_string(k + 1) + " has midpoint " + number_text(record[0]) +
                  " s and radius " + number_text(record[1]) + " s, DE440's grid " +
                  number_text(mid) + " s and " + number_text(s.intlen / 2) + " s");
}

// Items of one source copied into `values` for the record from `start`;
// the Earth about the barycentre is subtracted from the Moon about it.
void fill_item(const std::string& file, const Source& source, const Series& s,
               SeriesRecords& records, double start, double* values) {
    const Block block = body_block(source.item - 1);
    const int64_t per_sub_interval = int64_t{3} * block.coefficients;
    for (int j = 0; j < block.subintervals; ++j) {
        const double from = start + j * s.intlen;
        const int64_t k = static_cast<int64_t>((from - s.init) / s.intlen);
        const double* record = records.record(s, k);
        check_midpoint(file, s, k, record, from + s.intlen / 2);
        double* into = values + block.start - 1 + j * per_sub_interval;
        const double* coefficients = record + 2;
        const bool earth_about_barycentre = source.item == moon_item && source.target == 399;
        for (int64_t i = 0; i < per_sub_interval; ++i) {
            into[i] = earth_about_barycentre ? into[i] - coefficients[i] : coefficients[i];
        }
    }
}

}  // namespace

void read_spk_kernel(const std::string& file, const RecordHandler& handler) {
    const DafFile daf(file);
    const std::vector<SpkSegment> segments = spk_segments(daf);
    const Plan plan = plan_kernel(daf, segments);
    const std::vector<int> records = covered_records(plan);
    std::vector<SeriesRecords> readers(plan.size(), SeriesRecords(daf));
    std::array<double, body_values> values;
    for (size_t r = 0; r < records.size(); ++r) {
        const int n = records[r];
        const double start = grid_seconds(n);
        values.fill(0);
        values[0] = first_date + record_days * (n - 1);
        values[1] = values[0] + record_days;
        for (size_t i = 0; i < plan.size(); ++i) {
            fill_item(file, sources[i], *covering(plan[i], start), readers[i], start,
                      values.data());
        }
        handler(values.data(), body_values,
                {file, static_cast<long>(r + 1), 0,
                 static_cast<double>(r + 1) / static_cast<double>(records.size())});
    }
}

void report_spk_kernel(const std::string& file, std::FILE* out) {
    std::vector<SpkSegment> segments;
    try {
        const DafFile daf(file);
        segments = spk_segments(daf);
        std::fprintf(out, "%s: an SPK kernel (%s), internal name '%s', %zu segments:\n",
                     file.c_str(), daf.big_endian() ? "big-endian" : "little-endian",
                     daf.internal_name().c_str(), segments.size());
        for (const SpkSegment& s : segments) {
            std::fprintf(out, "  %d: %s, type %d, frame %d, JD %s to %s\n", s.number,
                         pair_text(s.target, s.centre).c_str(), s.type, s.frame,
                         number_text(jd_of(s.start)).c_str(), number_text(jd_of(s.end)).c_str());
        }
        const Plan plan = plan_kernel(daf, segments);
        const size_t records = covered_records(plan).size();
        std::fprintf(out, "it holds %zu whole records of the data file\n", records);
        std::fprintf(out,
                     "make the data file from it with: vorkane-data convert -o 15502650.440 %s\n"
                     "note: %s\n",
                     file.c_str(), spk_difference_note);
    } catch (const DataError& e) {
        std::string why = e.what();
        if (why.rfind(file + ": ", 0) == 0) why.erase(0, file.size() + 2);
        std::fprintf(out, "%s: cannot be converted: %s\n", file.c_str(), why.c_str());
    }
    std::fprintf(out, "not well-formed\n");
}

}  // namespace vkdata
