// The software extended format against the x87 unit: every operation on
// COUNT random operand pairs (10 million by default) over every class of
// encoding, comparing the ten bytes (or the integer, or the order) and the
// six flags. Prints one line per operation with its cases and mismatches,
// the first mismatch of each, and the count line of the test stages.
// usage: soft_extended_gate [COUNT [SEED]]
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "support/soft_extended_comparison.hpp"

int main(int argc, char** argv) {
    const uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10000000;
    const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261213;
    int passed = 0, failed = 0;
    for (const auto& t : testing_support::compare_with_x87(count, seed)) {
        std::printf("%-24s %10" PRIu64 " cases %8" PRIu64 " mismatches   raised: I %" PRIu64
                    " D %" PRIu64 " Z %" PRIu64 " O %" PRIu64 " U %" PRIu64 " P %" PRIu64 "\n",
                    t.name.c_str(), t.cases, t.mismatches, t.raised[0], t.raised[1], t.raised[2],
                    t.raised[3], t.raised[4], t.raised[5]);
        if (t.mismatches) std::printf("    first: %s\n", t.first_mismatch.c_str());
        (t.mismatches ? failed : passed) += 1;
    }
    std::printf("%d passed, %d failed, 0 skipped\n", passed, failed);
    return failed ? 1 : 0;
}
