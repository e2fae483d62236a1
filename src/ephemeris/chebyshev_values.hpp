// The Chebyshev recurrences, written once for cheb and for the state
// evaluation: T_0..T_n at the normalised time of a date in a sub-interval
// and, on request, their time derivatives per day.
#pragma once

#include <cstdint>

#include "ephemeris/number_type.hpp"

namespace ephemeris {

// 1/h when h is 4, 8, 16 or 32 days, else 0. For those h, a / h and
// a * (1/h) are both the exact a * 2^-j rounded once, so the two agree in
// every case (subnormal, infinite and NaN operands included); on the 32-day
// grid te - ts is always one of them, and no division is needed.
template <typename R>
inline R exact_reciprocal(const R& h) {
    using C = Constants<R>;
    if (h == C::length[4]) return C::per_32;
    if (h == C::length[2]) return C::per_16;
    if (h == C::length[1]) return C::per_8;
    if (h == C::length[10]) return C::per_4;
    return C::zero;
}

// tc(0..n) and, with velocities, tcp(0..n) for the date t in [ta, tb]:
//   h = tb - ta;  x = ((t - ta) * 2) / h - 1;  x2 = 2 * x
//   tc(0) = 1, tc(1) = x, tc(i) = tc(i-1) * x2 - tc(i-2)
//   tcp(0) = 0, tcp(1) = 2 / h, tcp(i) = (tc(i-1) * (4/h) + tcp(i-1) * x2) - tcp(i-2)
// Both recurrences run in one loop, their latest terms in registers. A
// degree known when compiled (`fixed`, else 0) lays the loop out in full.
template <bool velocities, int32_t fixed = 0, typename R>
inline void chebyshev_values(const R& ta, const R& tb, const R& t, int32_t n, R* tc, R* tcp) {
    using C = Constants<R>;
    using V = Held<R>;
    const V h = tb - ta;
    const V scaled = (t - ta) * C::two;
    const V r = exact_reciprocal<R>(h);
    // x runs from -1 at ta toward +1 at tb.
    const V x = (r != C::zero ? scaled * r : scaled / h) - C::one;
    const V x2 = C::two * x;
    V before = C::one, last = x;
    tc[0] = before;
    tc[1] = last;
    if (!velocities) {
        for (int32_t i = 2; i <= n; ++i) {
            const V next = last * x2 - before;
            tc[i] = next;
            before = last;
            last = next;
        }
        return;
    }
    const V f = r != C::zero ? C::four * r : C::four / h;
    V d_before = C::zero, d_last = r != C::zero ? C::two * r : C::two / h;
    tcp[0] = d_before;
    tcp[1] = d_last;
    if (fixed != 0) n = fixed;
#pragma GCC unroll 16
    for (int32_t i = 2; i <= n; ++i) {
        const V next = last * x2 - before;
        const V d_next = (last * f + d_last * x2) - d_before;
        tc[i] = next;
        tcp[i] = d_next;
        before = last;
        last = next;
        d_before = d_last;
        d_last = d_next;
    }
}

}  // namespace ephemeris
