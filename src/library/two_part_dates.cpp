// States for two-part dates, the results as bytes or as binary64 pairs: the
// date is jd1 + jd2 added once in the extended format, then evaluated as
// vorkane_state does it, whose 66 slots are handed over without a bit lost.
#include <cstring>

#include "ephemeris/number_type.hpp"
#include "library/extended_pair.hpp"
#include "library/state_slots.hpp"
#include "library/x87_settings.hpp"
#include "vorkane.h"

namespace {

// In a slot of the extended format (see native_extended.hpp).
long double two_part_date(const double* jd1, const double* jd2, size_t i) {
    using ephemeris::real;
    [[maybe_unused]] const vorkane_library::ExtendedPrecisionScope precision;
    const real first = vkrt::widened<real>(jd1[i]);
    const real second = jd2 == nullptr ? vkrt::number<real>(0.0L) : vkrt::widened<real>(jd2[i]);
    long double date = 0.0L;
    ephemeris::program_real(date) = first + second;
    return date;
}

// Evaluates every date and passes each good state to `deliver(i, state)`;
// without a handle, dates or room for the results every date is refused.
template <class Deliver>
size_t evaluate_two_part(vorkane_ephemeris* eph, size_t n, const double* jd1, const double* jd2,
                         bool room, int* statuses, Deliver deliver) {
    if (eph == nullptr || jd1 == nullptr || !room)
        return vorkane_library::refuse_every_date(n, statuses);
    size_t succeeded = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i + 1 < n)
            vorkane_library::prefetch_ahead(eph, jd1[i + 1] + (jd2 == nullptr ? 0.0 : jd2[i + 1]));
        long double state[66];
        const int status = vorkane_library::state_in_slots(eph, two_part_date(jd1, jd2, i), state);
        if (statuses != nullptr) statuses[i] = status;
        if (status != VORKANE_OK) continue;
        deliver(i, state);
        ++succeeded;
    }
    return succeeded;
}

}  // namespace

extern "C" size_t vorkane_states_bytes(vorkane_ephemeris* eph, size_t n, const double* jd1,
                                       const double* jd2, unsigned char (*states)[66][10],
                                       int* statuses) {
    return evaluate_two_part(eph, n, jd1, jd2, states != nullptr, statuses,
                             [states](size_t i, const long double* state) {
                                 for (int k = 0; k < 66; ++k)
                                     std::memcpy(states[i][k], &state[k], 10);
                             });
}

extern "C" size_t vorkane_states_pairs(vorkane_ephemeris* eph, size_t n, const double* jd1,
                                       const double* jd2, double (*hi)[66], double (*lo)[66],
                                       int* statuses) {
    return evaluate_two_part(eph, n, jd1, jd2, hi != nullptr && lo != nullptr, statuses,
                             [hi, lo](size_t i, const long double* state) {
                                 for (int k = 0; k < 66; ++k)
                                     vorkane_library::split_extended(state[k], hi[i][k], lo[i][k]);
                             });
}
