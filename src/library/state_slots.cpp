#include "library/state_slots.hpp"

#include <cmath>
#include <type_traits>

#include "ephemeris/file_layout.hpp"
#include "ephemeris/number_type.hpp"
#include "ephemeris/record_choice.hpp"
#include "ephemeris/state_evaluation.hpp"
#include "library/data_file.hpp"
#include "library/handle.hpp"
#include "library/record_prefetch.hpp"
#include "library/x87_settings.hpp"

namespace vorkane_library {

namespace {

template <typename R>
bool is_nan(const R& x) {
    if constexpr (std::is_same_v<R, softx::Real>) {
        // Unordered against itself, as std::isnan finds on the unit (NaNs and
        // the encodings it refuses); the library keeps no flags.
        unsigned flags = 0;
        return softx::compare_quiet(x.bits(), x.bits(), flags) == softx::Order::unordered;
    } else {
        return std::isnan(x);
    }
}

}  // namespace

int state_in_slots(vorkane_ephemeris* eph, const long double& date_slot, long double* slots) {
    using ephemeris::program_real, ephemeris::program_reals;
    [[maybe_unused]] const ExtendedPrecisionScope precision;
    const ephemeris::real& date = program_real(date_slot);
    // A NaN passes the program's ordered range tests; here it is refused too.
    if (ephemeris::outside_range(date) || is_nan(date)) return VORKANE_DATE_OUT_OF_RANGE;
    // Every call tests the bracket (see ephemeris/record_cache.hpp).
    const int32_t number = ephemeris::record_number(date);
    const double* record = mapped_record(eph->file, number);
    if (record == nullptr) return VORKANE_RECORD_MISSING;
    // A record just used is in the caches already, one asked for ahead on its way.
    if (number != eph->last_record && number != eph->prefetched_record)
        prefetch_record(record, number, vkrt::nearby_binary64(date_slot));
    eph->last_record = number;
    eph->prefetched_record = 0;
    if (!ephemeris::brackets(record, date)) return VORKANE_RECORD_NOT_BRACKETING;
    ephemeris::evaluate_state(record, {program_reals(eph->tc), program_reals(eph->tcp)}, date, 1,
                              program_reals(slots));
    return VORKANE_OK;
}

size_t refuse_every_date(size_t n, int* statuses) {
    for (size_t i = 0; statuses != nullptr && i < n; ++i) statuses[i] = VORKANE_INVALID_ARGUMENT;
    return 0;
}

void prefetch_ahead(vorkane_ephemeris* eph, double date) {
    using ephemeris::first_date, ephemeris::record_days, ephemeris::record_count;
    if (!(date >= first_date && date < first_date + record_days * record_count)) return;
    const auto number = static_cast<int32_t>((date - first_date) / record_days) + 1;
    if (number == eph->last_record || number == eph->prefetched_record) return;
    const double* record = mapped_record(eph->file, number);
    if (record == nullptr) return;
    prefetch_record(record, number, date);
    eph->prefetched_record = number;
}

}  // namespace vorkane_library
