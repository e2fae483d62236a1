// The evaluation of one state for a handle, on slots of the extended format
// (see native_extended.hpp): what vorkane_state and the two-part dates share.
#pragma once

#include <cstddef>

#include "vorkane.h"

namespace vorkane_library {

// A VORKANE_ status; on VORKANE_OK the 66 slots hold the state.
int state_in_slots(vorkane_ephemeris* eph, const long double& date, long double* slots);

// The answer of the calls on many dates to a null handle, dates or room for
// the results: every date refused; returns 0, the number that succeeded.
size_t refuse_every_date(size_t n, int* statuses);

// Asks for the lines of the record that a later call will evaluate at about
// `date`, so that they arrive while the calls before it compute: the calls on
// many dates ask one date ahead. Only a hint, found in binary64: a date outside
// the file, or at a record's edge, asks for nothing or for lines not needed.
void prefetch_ahead(vorkane_ephemeris* eph, double date);

}  // namespace vorkane_library
