// coor: position (and velocity) of one body at a date from the record held
// by the program's record cache, with the program's polynomial arrays.
#include "ephemeris/chebyshev.hpp"
#include "ephemeris/number_type.hpp"
#include "ephemeris/record_cache.hpp"
#include "ephemeris/state_evaluation.hpp"

long double tc[16] = {};
long double tcp[16] = {};

extern "C" __attribute__((noinline)) void coor(const int32_t& body, const long double& date,
                                               const int32_t& recompute_flag,
                                               const int32_t& velocity_flag, long double* r) {
    using ephemeris::program_real, ephemeris::program_reals;
    ephemeris::body_state(ephemeris::buf, {program_reals(tc), program_reals(tcp)}, body,
                          program_real(date), recompute_flag, velocity_flag, program_reals(r));
}
