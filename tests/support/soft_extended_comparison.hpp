// The software extended format against the x87 unit, operation by operation
// over random operands of every class (support/extended_operands.hpp): the
// ten bytes of each result (or the integer, or the order) and the six
// flags. x86 only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct OperationTally {
    std::string name;
    uint64_t cases = 0;
    uint64_t mismatches = 0;
    uint64_t raised[6] = {};     // cases in which the unit raised each flag, invalid first
    std::string first_mismatch;  // operands, both results and both flag sets
};

// Each operation on `pairs` operand pairs (or single operands) drawn from
// `seed`, and the carry edges of extended_operands.hpp on one in
// `edge_share` of that; one tally per operation, in a fixed order.
inline constexpr uint64_t edge_share = 4;
std::vector<OperationTally> compare_with_x87(uint64_t pairs, uint64_t seed);

}  // namespace testing_support
