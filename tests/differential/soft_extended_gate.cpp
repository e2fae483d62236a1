// The software extended format against the x87 unit: every operation on
// COUNT random operand pairs (10 million by default) over every class of
// encoding, comparing the ten bytes (or the integer, or the order) and the
// six flags; then the evaluation of a state in both on STATES random dates
// (100000 by default) over synthetic records and over the DE440 excerpts,
// comparing the 66 slots, the polynomial arrays and the flags. Prints one
// line per operation with its cases and mismatches, the first mismatch of
// each, and the count line of the test stages.
// usage: soft_extended_gate [COUNT [STATES [SEED]]]
#include <fcntl.h>
#include <unistd.h>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "support/de_excerpt.hpp"
#include "support/scratch_dir.hpp"
#include "support/soft_extended_comparison.hpp"
#include "support/soft_state_comparison.hpp"

namespace {

int passed = 0, failed = 0, skipped = 0;

void report(const char* what, const testing_support::StateTally& t) {
    std::printf("%-32s %10" PRIu64 " dates    %8" PRIu64 " mismatches\n", what, t.cases,
                t.mismatches);
    if (t.mismatches) std::printf("    first: %s\n", t.first_mismatch.c_str());
    (t.mismatches ? failed : passed) += 1;
}

// The records of the excerpts that hold data, as the program reads them.
std::vector<std::vector<double>> excerpt_records() {
    testing_support::ScratchDir dir;
    const std::string path = dir.file("15502650.440");
    std::vector<std::vector<double>> records;
    if (!testing_support::write_data_file_from_excerpts(path)) return records;
    const int fd = ::open(path.c_str(), O_RDONLY);
    for (int n = 1; fd >= 0 && n <= 12556; ++n) {
        std::vector<double> record(1139);
        if (::pread(fd, &record[1], 9104, static_cast<off_t>(n - 1) * 9104) != 9104) break;
        if (record[1] != 0.0) records.push_back(record);
    }
    if (fd >= 0) ::close(fd);
    return records;
}

}  // namespace

int main(int argc, char** argv) {
    const uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10000000;
    const uint64_t states = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 100000;
    const uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 20261213;
    for (const auto& t : testing_support::compare_with_x87(count, seed)) {
        std::printf("%-24s %10" PRIu64 " cases %8" PRIu64 " mismatches   raised: I %" PRIu64
                    " D %" PRIu64 " Z %" PRIu64 " O %" PRIu64 " U %" PRIu64 " P %" PRIu64 "\n",
                    t.name.c_str(), t.cases, t.mismatches, t.raised[0], t.raised[1], t.raised[2],
                    t.raised[3], t.raised[4], t.raised[5]);
        if (t.mismatches) std::printf("    first: %s\n", t.first_mismatch.c_str());
        (t.mismatches ? failed : passed) += 1;
    }
    report("evaluation, synthetic records",
           testing_support::compare_states(testing_support::synthetic_records(seed), states / 2,
                                           seed));
    const auto excerpts = excerpt_records();
    if (excerpts.empty()) {
        std::printf("skipped: evaluation on the DE440 excerpts: ../shared/data is absent\n");
        ++skipped;
    } else {
        report("evaluation, DE440 excerpts",
               testing_support::compare_states(excerpts, states - states / 2, seed + 1));
    }
    std::printf("%d passed, %d failed, %d skipped\n", passed, failed, skipped);
    return failed ? 1 : 0;
}
