// The evaluation of one state for a handle, on slots of the extended format
// (see native_extended.hpp): what vorkane_state and the two-part dates share.
#pragma once

#include "vorkane.h"

namespace vorkane_library {

// A VORKANE_ status; on VORKANE_OK the 66 slots hold the state.
int state_in_slots(vorkane_ephemeris* eph, const long double& date, long double* slots);

}  // namespace vorkane_library
