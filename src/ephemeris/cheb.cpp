// cheb: Chebyshev polynomial values T_0..T_n at the normalised time of a date
// within a sub-interval, and their derivatives with respect to time in days.
#include "ephemeris/chebyshev.hpp"
#include "ephemeris/chebyshev_values.hpp"

extern "C" __attribute__((noinline)) void cheb(const long double& ta, const long double& tb,
                                               const long double& t, const int32_t& n,
                                               const int32_t& velocity_flag, long double* values,
                                               long double* slopes) {
    using ephemeris::program_real, ephemeris::program_reals;
    if (velocity_flag == 1) {
        ephemeris::chebyshev_values<true>(program_real(ta), program_real(tb), program_real(t), n,
                                          program_reals(values), program_reals(slopes));
    } else {
        ephemeris::chebyshev_values<false>(program_real(ta), program_real(tb), program_real(t), n,
                                           program_reals(values), program_reals(slopes));
    }
}
