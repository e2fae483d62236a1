// Checking a data file record by record.
#include "vorkane-data/check.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "vorkane-data/data_layout.hpp"
#include "vorkane-data/file_io.hpp"
#include "vorkane-data/file_mark.hpp"
#include "vorkane-data/spk_convert.hpp"

namespace vkdata {

namespace {

// These cap how many problems and runs are printed, while the full counts are still given; records
// are read 256 at a time into one reused buffer.
constexpr size_t problems_shown = 20;
constexpr size_t runs_shown = 20;
constexpr int chunk_records = 256;

// Runs are inclusive pairs of 1-based record numbers; covered holds only the present records whose
// dates match their slot and whose values are all finite.
struct Findings {
    std::vector<std::pair<int, int>> present;  // runs of records not all zero
    std::vector<std::pair<int, int>> covered;  // runs of records on the grid
    std::vector<std::string> problems;
    std::array<int, 5> marks{};  // present records by Mark
};

// Expects n in increasing order: with runs {(3,5)}, n = 6 extends the run to (3,6), while n = 8
// starts a new run (8,8).
void add_to_runs(std::vector<std::pair<int, int>>& runs, int n) {
    if (!runs.empty() && runs.back().second == n - 1) runs.back().second = n;
    else runs.push_back({n, n});
}

// Seventeen significant digits print any double so that it reads back to the same value.
std::string number_text(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

bool all_zero(const double* values) {
    static const std::array<double, record_values> zero{};
    // Bytes, not values: a record of negative zeros is not an absent one.
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
    return std::memcmp(values, zero.data(), record_bytes) == 0;
}

// A present record is counted, and its mark tallied, before its dates are checked, so a record
// with wrong dates still shows in the present runs and in the origins but not in covered; after a
// date or value problem it stops at that first one.
void examine(const double* values, int n, Findings& found) {
    if (all_zero(values)) return;
    add_to_runs(found.present, n);
    const Mark mark = read_mark(values);
    ++found.marks[static_cast<size_t>(mark)];
    if (mark == Mark::foreign) {
        found.problems.push_back("record " + std::to_string(n) +
                                 ": values 1019 to 1138 hold what the tool never writes there");
    }
    // Record n's expected span, with record 1 starting at first_date.
    const double start = first_date + record_days * (n - 1);
    if (grid_record_number(values[0], values[1]) != n) {
        found.problems.push_back("record " + std::to_string(n) + ": dates " +
                                 number_text(values[0]) + " to " + number_text(values[1]) +
                                 ", expected " + number_text(start) + " to " +
                                 number_text(start + record_days));
        return;
    }
    // Values 0 and 1 are the dates already checked; the problem names the value 1-based.
    for (int i = 2; i < body_values; ++i) {
        if (!std::isfinite(values[i])) {
            found.problems.push_back("record " + std::to_string(n) + ": value " +
                                     std::to_string(i + 1) + " is not a finite number");
            return;
        }
    }
    add_to_runs(found.covered, n);
}

// For example, runs (1,3) and (7,7) print " 1-3, 7".
void print_runs(std::FILE* out, const std::vector<std::pair<int, int>>& runs) {
    if (runs.empty()) std::fprintf(out, " none");
    for (size_t i = 0; i < runs.size() && i < runs_shown; ++i) {
        std::fprintf(out, "%s%d", i ? ", " : " ", runs[i].first);
        if (runs[i].second != runs[i].first) std::fprintf(out, "-%d", runs[i].second);
    }
    if (runs.size() > runs_shown) std::fprintf(out, ", ... (%zu runs)", runs.size());
    std::fprintf(out, "\n");
}

void print_covered(std::FILE* out, const std::vector<std::pair<int, int>>& runs) {
    std::fprintf(out, "dates covered:");
    if (runs.empty()) std::fprintf(out, " none");
    for (size_t i = 0; i < runs.size() && i < runs_shown; ++i) {
        // A run from record a to record b spans from the start of a to the end of b.
        std::fprintf(out, "%s JD %.1f to %.1f", i ? "," : "",
                     first_date + record_days * (runs[i].first - 1),
                     first_date + record_days * runs[i].second);
    }
    if (runs.size() > runs_shown) std::fprintf(out, ", ...");
    std::fprintf(out, "\n");
}

// What made the present records: one kind, or each kind with its count.
void print_origins(std::FILE* out, const Findings& found) {
    // Kinds come in the order of Mark's values; counts are printed only when more than one kind is
    // present.
    std::vector<std::pair<Mark, int>> kinds;
    for (size_t m = 0; m < found.marks.size(); ++m) {
        if (found.marks[m] > 0) kinds.push_back({static_cast<Mark>(m), found.marks[m]});
    }
    if (kinds.empty()) return;
    std::fprintf(out, "made from:");
    for (size_t i = 0; i < kinds.size(); ++i) {
        std::fprintf(out, "%s %s", i ? "," : "", mark_text(kinds[i].first));
        if (kinds.size() > 1) std::fprintf(out, " (%d records)", kinds[i].second);
    }
    std::fprintf(out, "\n");
    if (found.marks[static_cast<size_t>(Mark::spk_kernel)] > 0) {
        std::fprintf(out, "note: %s\n", spk_difference_note);
    }
}

// No record on the grid and not the data file's length: not a data file
// that went wrong, but another kind of file.
bool report_other_file(const std::string& file, int64_t size, std::FILE* out) {
    std::fprintf(out,
                 "%s: %lld bytes: not a data file of the program (12556 records of 9104 bytes), "
                 "a DE file or an SPK kernel\n"
                 "make the data file with: vorkane-data convert -o 15502650.440 "
                 "linux_p1550p2650.440 (or de440.bsp)\nnot well-formed\n",
                 file.c_str(), static_cast<long long>(size));
    // Always false, so the caller can return it as the check's result.
    return false;
}

}  // namespace

// Reads whole records up to the program's record count, examines each, then prints sizes, runs,
// covered dates, origins and problems; a partial trailing record is never read, only reported.
bool check_data_file(const std::string& file, std::FILE* out) {
    const InputFile in(file);
    const int64_t whole = in.size() / record_bytes;
    const int64_t partial = in.size() % record_bytes;
    Findings found;
    std::vector<double> chunk(static_cast<size_t>(chunk_records) * record_values);
    // Records past the program's last are not read: the length says enough.
    const int64_t examined = std::min<int64_t>(whole, record_count);
    for (int64_t first = 0; first < examined; first += chunk_records) {
        // The last chunk may hold fewer than 256 records.
        const int64_t count = std::min<int64_t>(chunk_records, examined - first);
        in.read_at(first * record_bytes, chunk.data(), count * record_bytes);
        for (int64_t k = 0; k < count; ++k) {
            // Record numbers are 1-based, matching the n that the grid check and the problem texts
            // use.
            examine(chunk.data() + k * record_values, static_cast<int>(first + k + 1), found);
        }
    }
    // A file of the right length is reported in full even when no record is on the grid, so a file
    // of all zeros ends with "no record holds data" instead.
    if (found.covered.empty() && in.size() != file_bytes)
        return report_other_file(file, in.size(), out);
    if (whole != record_count || partial != 0) {
        // Put first so that the length problem is among the 20 printed.
        found.problems.insert(found.problems.begin(),
                              "length: " + std::to_string(in.size()) + " bytes, expected " +
                                  std::to_string(file_bytes) + " (12556 records)");
    }
    if (found.present.empty()) found.problems.push_back("no record holds data");
    std::fprintf(out, "%s: %lld bytes, %lld records of %d bytes", file.c_str(),
                 static_cast<long long>(in.size()), static_cast<long long>(whole), record_bytes);
    if (partial != 0)
        std::fprintf(out, " and %lld bytes of a partial record", static_cast<long long>(partial));
    int present = 0;
    // The runs are inclusive, hence the + 1.
    for (const auto& run : found.present) present += run.second - run.first + 1;
    std::fprintf(out, "\nrecords present: %d of %lld:", present, static_cast<long long>(examined));
    print_runs(out, found.present);
    print_covered(out, found.covered);
    print_origins(out, found);
    for (size_t i = 0; i < found.problems.size() && i < problems_shown; ++i) {
        std::fprintf(out, "problem: %s\n", found.problems[i].c_str());
    }
    if (found.problems.size() > problems_shown) {
        std::fprintf(out, "problem: ... and %zu more\n", found.problems.size() - problems_shown);
    }
    std::fprintf(out, found.problems.empty() ? "well-formed\n" : "not well-formed\n");
    // True only when no problem was found, the same test that printed well-formed.
    return found.problems.empty();
}

}  // namespace vkdata
