// Asking ahead for the parts of a mapped record that an evaluation reads.
#pragma once

#include <cstdint>

namespace vorkane_library {

// For the evaluation at `date` of record `number`, `record` its mapped
// values (1-based): one load from each page the record's series span, so
// that the addresses are translated first (measured here, prefetches into
// pages not yet translated did little), then a prefetch of every cache line
// of each body's sub-interval holding the date, in the order the evaluation
// takes the bodies. A record in memory but not in the caches then arrives
// in parallel while the evaluation computes, instead of a line at a time as
// each body's sums reach it. The sub-intervals are found on the 32-day grid:
// a record off the grid loses only the hint.
// The date is needed to some days only.
void prefetch_record(const double* record, int32_t number, double date);

}  // namespace vorkane_library
