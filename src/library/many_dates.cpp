// Many dates in one call: each date through vorkane_state, so that every
// slot has exactly its bits, with a status per date; a failed date leaves its
// row alone and the others go on. Each date's record is asked for while the
// date before it is evaluated.
#include "library/handle.hpp"
#include "library/state_slots.hpp"
#include "vorkane.h"

extern "C" size_t vorkane_states(vorkane_ephemeris* eph, size_t n, const long double* dates,
                                 long double (*states)[66], int* statuses) {
    if (dates == nullptr || states == nullptr)
        return vorkane_library::refuse_every_date(n, statuses);
    size_t succeeded = 0;
    for (size_t i = 0; i < n; ++i) {
        if (eph != nullptr && i + 1 < n)
            vorkane_library::prefetch_ahead(eph, static_cast<double>(dates[i + 1]));
        const int status = vorkane_state(eph, dates[i], states[i]);
        if (statuses != nullptr) statuses[i] = status;
        if (status == VORKANE_OK) ++succeeded;
    }
    return succeeded;
}
