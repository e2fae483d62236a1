// Many dates in one call: each date through vorkane_state, so that every
// slot has exactly its bits, with a status per date; a failed date leaves its
// row alone and the others go on.
#include "vorkane.h"

extern "C" size_t vorkane_states(vorkane_ephemeris* eph, size_t n, const long double* dates,
                                 long double (*states)[66], int* statuses) {
    size_t succeeded = 0;
    for (size_t i = 0; i < n; ++i) {
        const int status = vorkane_state(eph, dates[i], states[i]);
        if (statuses != nullptr) statuses[i] = status;
        if (status == VORKANE_OK) ++succeeded;
    }
    return succeeded;
}
