// The evaluation of a state from a record held: each body's Chebyshev
// series summed term by term from the lowest order up, then the Earth, the
// Moon, the heliocentric states and the conversion to astronomical units.
#include "ephemeris/state_evaluation.hpp"

#include <cstring>
#include <type_traits>

#include "ephemeris/chebyshev.hpp"
#include "ephemeris/chebyshev_values.hpp"
#include "ephemeris/number_type.hpp"

namespace ephemeris {

namespace {

// The sub-interval of the record holding the date, counted from 0. A record
// whose dates leave the 32-day grid could put the date past the last
// sub-interval (or before the first); it is then held to the nearest one, so
// that no coefficient outside the body's block is ever read. The length is a
// power of two, so the division is the exact multiplication by its reciprocal.
template <typename R>
int32_t sub_interval(const double* record, const R& date, int32_t body) {
    const SeriesLayout& layout = nper[body];
    const int32_t m =
        truncate_to_int32((date - record[1]) * exact_reciprocal(Constants<R>::length[body]));
    const int32_t last = layout.sub_intervals - 1;
    if (m < 0) return 0;
    return m > last ? last : m;
}

// Where the sums of a body go: into r as they are, or, with `sun` given,
// made heliocentric and converted to astronomical units on the way,
// r[j] = (sum - sun[j]) / au. Dividing each slot as soon as its sum is
// known lets the divider work while the next body's sums run.
template <typename R>
struct Sums {
    R* r;
    const R* sun;
    void put(int j, Loaded<R> sum) const { r[j] = sun ? (sum - sun[j]) / Constants<R>::au : sum; }
};

// The `first` of the sums below that starts them at k = 0 with T_0 taken as
// 1, as every set of values has it, instead of loading t[0].
constexpr int32_t from_unit_t0 = -1;

// The sums of one coordinate triple to r: r[j] = sum over k from `first` to
// degree of t[k] * c[j*nc + k], each taken term by term from the lowest
// order up. The three sums are independent and run side by side; each is
// kept in a register, which rounds every step exactly as storing and
// loading the 80-bit value again would.
template <typename R, typename Put>
void sum_series(const R* t, int32_t first, const double* c, int32_t degree, Put r) {
    const int32_t nc = degree + 1;
    const double* x = c;
    const double* y = x + nc;
    const double* z = y + nc;
    using C = Constants<R>;
    Held<R> sx = C::zero, sy = C::zero, sz = C::zero;
    int32_t k = first;
    if (k == from_unit_t0) {
        sx = sx + C::one * x[0];
        sy = sy + C::one * y[0];
        sz = sz + C::one * z[0];
        k = 1;
    }
    for (; k <= degree; ++k) {
        const Loaded<R> tk = t[k];
        sx = sx + tk * x[k];
        sy = sy + tk * y[k];
        sz = sz + tk * z[k];
    }
    r.put(0, sx);
    r.put(1, sy);
    r.put(2, sz);
}

// Slot j of two bodies summed together. Either body a is the Sun (no Sun of
// its own), whose sums are stored as they are and b's taken relative to them
// (b's Sun is where a's sums go), or both are taken relative to the same
// Sun: its value comes from the register holding the Sun's sum or from one
// load for both.
template <typename R>
[[gnu::always_inline]] inline void put_pair(Sums<R> ra, Sums<R> rb, int j, const Held<R>& sa,
                                            const Held<R>& sb) {
    if (ra.sun == nullptr) {
        ra.r[j] = sa;
        rb.r[j] = (sb - sa) / Constants<R>::au;
        return;
    }
    const Held<R> sun = ra.sun[j];
    ra.r[j] = (sa - sun) / Constants<R>::au;
    rb.r[j] = (sb - sun) / Constants<R>::au;
}

// The sums of sum_series for two bodies from the same values t, body a of
// the higher degree: one load of each t[k] serves both. Their Suns are as
// put_pair takes them.
template <typename R>
void sum_two_series(const R* t, int32_t first, const double* a, int32_t degree_a, const double* b,
                    int32_t degree_b, Sums<R> ra, Sums<R> rb) {
    const double *ax = a, *ay = ax + degree_a + 1, *az = ay + degree_a + 1;
    const double *bx = b, *by = bx + degree_b + 1, *bz = by + degree_b + 1;
    using C = Constants<R>;
    Held<R> sax = C::zero, say = C::zero, saz = C::zero, sbx = C::zero, sby = C::zero,
            sbz = C::zero;
    int32_t k = first;
    if (k == from_unit_t0) {
        sax = sax + C::one * ax[0];
        say = say + C::one * ay[0];
        saz = saz + C::one * az[0];
        sbx = sbx + C::one * bx[0];
        sby = sby + C::one * by[0];
        sbz = sbz + C::one * bz[0];
        k = 1;
    }
    for (; k <= degree_b; ++k) {
        const Loaded<R> tk = t[k];
        sax = sax + tk * ax[k];
        say = say + tk * ay[k];
        saz = saz + tk * az[k];
        sbx = sbx + tk * bx[k];
        sby = sby + tk * by[k];
        sbz = sbz + tk * bz[k];
    }
    for (; k <= degree_a; ++k) {
        const Loaded<R> tk = t[k];
        sax = sax + tk * ax[k];
        say = say + tk * ay[k];
        saz = saz + tk * az[k];
    }
    put_pair(ra, rb, 0, sax, sbx);
    put_pair(ra, rb, 1, say, sby);
    put_pair(ra, rb, 2, saz, sbz);
}

// The bodies whose slots the assembly treats apart: the Earth-Moon
// barycentre (turned into the Earth), the Moon and the Sun.
constexpr int earth_slot = first_slot(3);
constexpr int moon_slot = first_slot(10);
constexpr int sun_slot = first_slot(11);

// s(i) of the 1-based slot numbering.
template <typename R>
struct Slots {
    R* base;
    R& operator()(int i) const { return base[i - 1]; }
};

// Bodies 5 to 9 share body 4's single 32-day sub-interval and have lower
// degrees, so they reuse the polynomial values computed for body 4, which
// must be evaluated right before them.
template <typename R>
void evaluate_bodies(const double* record, Polynomials<R> p, const R& date, int32_t velocity_flag,
                     Slots<R> s) {
    static constexpr int32_t recompute[12] = {0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1};
    for (int32_t body = 1; body <= body_count; ++body)
        body_state(record, p, body, date, recompute[body], velocity_flag, &s(first_slot(body)));
}

// The polynomial values and their derivatives for the sub-interval of
// `body` that holds the date, to degree n; returns the sub-interval. Body
// and degree are fixed when compiled, so the recurrence is laid out in full.
template <int32_t body, int32_t n, typename R>
int32_t values_for(const double* record, const R& date, R* tc, R* tcp) {
    const R& length = Constants<R>::length[body];
    const int32_t m = sub_interval(record, date, body);
    const R ts = record[1] + from_int32<R>(m) * length;
    const R te = length + ts;
    chebyshev_values<true, n>(ts, te, date, n, tc, tcp);
    return m;
}

const double* series_of(const double* record, int32_t body, int32_t m) {
    return &record[nper[body].start + nper[body].stride * m];
}

// Positions and velocities of bodies a and b (a of the higher degree), both
// in sub-interval m, from the values given, to ra and rb.
template <typename R>
void two_body_sums(const double* record, const R* tc, const R* tcp, int32_t a, int32_t b, int32_t m,
                   Sums<R> ra, Sums<R> rb) {
    const double* ca = series_of(record, a, m);
    const double* cb = series_of(record, b, m);
    const Sums<R> va{ra.r + 3, ra.sun ? ra.sun + 3 : nullptr};
    const Sums<R> vb{rb.r + 3, rb.sun ? rb.sun + 3 : nullptr};
    sum_two_series(tc, from_unit_t0, ca, nper[a].degree, cb, nper[b].degree, ra, rb);
    sum_two_series(tcp, 1, ca, nper[a].degree, cb, nper[b].degree, va, vb);
}

// Position and velocity of `body` in sub-interval m from the values given.
template <typename R>
void body_sums(const double* record, const R* tc, const R* tcp, int32_t body, int32_t m,
               Sums<R> r) {
    const double* c = series_of(record, body, m);
    sum_series(tc, from_unit_t0, c, nper[body].degree, r);
    sum_series(tcp, 1, c, nper[body].degree, Sums<R>{r.r + 3, r.sun ? r.sun + 3 : nullptr});
}

// Where the geocentric Moon's sums go: with the barycentre's sums held in
// the Earth's slots, they finish both the Earth and the Moon, relative to
// the Sun and in astronomical units, while the Moon's sums are in registers:
//   Earth: ((barycentre - moon * q) - sun) / au
//   Moon:  (((barycentre - moon * q) + moon) - sun) / au
template <typename R>
struct EarthAndMoon {
    R* earth;
    R* moon;
    const R* sun;
    void put(int j, Loaded<R> geocentric_moon) const {
        using C = Constants<R>;
        const Held<R> e = earth[j] - geocentric_moon * C::moon_share;
        const Held<R> m = e + geocentric_moon;
        const Held<R> sun_j = sun[j];
        earth[j] = (e - sun_j) / C::au;
        moon[j] = (m - sun_j) / C::au;
    }
};

// The Moon's position and velocity in sub-interval m from its values,
// finishing the Earth's slots and its own (see EarthAndMoon).
template <typename R>
void moon_sums(const double* record, const R* tc, const R* tcp, int32_t m, Slots<R> s,
               const R* sun) {
    const double* c = series_of(record, 10, m);
    sum_series(tc, from_unit_t0, c, nper[10].degree,
               EarthAndMoon<R>{&s(earth_slot), &s(moon_slot), sun});
    sum_series(tcp, 1, c, nper[10].degree,
               EarthAndMoon<R>{&s(earth_slot + 3), &s(moon_slot + 3), sun + 3});
}

// The eleven bodies with velocities from four sets of polynomial values, one
// per sub-interval length: Mercury (8 days), Venus, the Earth-Moon barycentre
// and the Sun (16), Mars to Pluto (32), the Moon (4). Within a set the bodies
// have the same sub-interval, and the values of a lower degree do not depend
// on how far the recurrence runs, so each body gets the very values its own
// cheb call would give. The caller's arrays end as the program's sequence
// of cheb calls leaves them: T_0..T_10 of the Sun's, T_11 and T_12 of the
// Moon's, T_13 of Mercury's.
//
// The Sun comes first, so that every other body can be made heliocentric
// and divided by au as soon as its sums are known: the divisions then
// overlap the work that follows instead of queueing at the end. Each set of
// values is computed ahead of the sums of the set before it, so that its
// long chain of dependent operations overlaps them too.
template <typename R>
void evaluate_with_velocities(const double* record, Polynomials<R> p, const R& date, Slots<R> s) {
    R mercury_tc[16], mercury_tcp[16], planet_tc[16], planet_tcp[16];
    R moon_tc[16], moon_tcp[16];
    R sun[6];
    const int32_t m2 = values_for<2, 12>(record, date, p.tc, p.tcp);
    const int32_t m10 = values_for<10, 12>(record, date, moon_tc, moon_tcp);
    // The Sun's sums go to `sun`; Venus's are taken relative to them in registers.
    // cppcheck-suppress legacyUninitvar
    two_body_sums<R>(record, p.tc, p.tcp, 11, 2, m2, {sun, nullptr}, {&s(first_slot(2)), sun});
    const int32_t m1 = values_for<1, 13>(record, date, mercury_tc, mercury_tcp);
    body_sums<R>(record, p.tc, p.tcp, 3, m2, {&s(earth_slot), nullptr});
    moon_sums(record, moon_tc, moon_tcp, m10, s, sun);
    const int32_t m4 = values_for<4, 10>(record, date, planet_tc, planet_tcp);
    body_sums<R>(record, mercury_tc, mercury_tcp, 1, m1, {&s(first_slot(1)), sun});
    two_body_sums<R>(record, planet_tc, planet_tcp, 4, 9, m4, {&s(first_slot(4)), sun},
                     {&s(first_slot(9)), sun});
    two_body_sums<R>(record, planet_tc, planet_tcp, 5, 6, m4, {&s(first_slot(5)), sun},
                     {&s(first_slot(6)), sun});
    two_body_sums<R>(record, planet_tc, planet_tcp, 7, 8, m4, {&s(first_slot(7)), sun},
                     {&s(first_slot(8)), sun});
    // 0 / au is +0, whose bytes are all zero: stored as bytes, which is
    // faster than storing 80-bit values.
    std::memset(&s(sun_slot), 0, 6 * sizeof(R));

    // Copied as bytes: loading and storing 80-bit values would be slower.
    std::memcpy(&p.tc[11], &moon_tc[11], 2 * sizeof(R));
    std::memcpy(&p.tcp[11], &moon_tcp[11], 2 * sizeof(R));
    std::memcpy(&p.tc[13], &mercury_tc[13], sizeof(R));
    std::memcpy(&p.tcp[13], &mercury_tcp[13], sizeof(R));
}

// Without velocities the velocity slots are cleared, so that they hold zeros
// rather than what the caller's array held before.
template <typename R>
void clear_velocities(Slots<R> s) {
    for (int body = 1; body <= body_count; ++body)
        for (int n = 0; n < 3; ++n) s(first_slot(body) + 3 + n) = Constants<R>::zero;
}

// Earth from the barycentre, Moon from the Earth, everything relative to the
// Sun and in astronomical units. Each slot is finished in registers and
// stored once; the operations on it, and their order, are those of taking
// the steps one after another over the whole array:
//   Earth: ((barycentre - moon * q) - sun) / au
//   Moon:  (((barycentre - moon * q) + moon) - sun) / au
//   other: (body - sun) / au;  the Sun's slots become zero.
template <typename R>
void assemble(Slots<R> s) {
    using C = Constants<R>;
    for (int n = 0; n <= 5; ++n) {
        const R sun = s(sun_slot + n);
        const R geocentric_moon = s(moon_slot + n);
        const R earth = s(earth_slot + n) - geocentric_moon * C::moon_share;
        const R moon = earth + geocentric_moon;
        for (int k = 1; k <= 10; ++k) {
            const int i = first_slot(k) + n;
            const R body = k == 3 ? earth : k == 10 ? moon : s(i);
            s(i) = (body - sun) / C::au;
        }
        s(sun_slot + n) = C::zero / C::au;
    }
}

}  // namespace

template <typename R>
void body_state(const double* record, Polynomials<R> p, int32_t body, const R& date,
                int32_t recompute_flag, int32_t velocity_flag, R* r) {
    const SeriesLayout& layout = nper[body];
    const R& length = Constants<R>::length[body];
    const int32_t m = sub_interval(record, date, body);
    const R ts = record[1] + from_int32<R>(m) * length;
    const R te = length + ts;
    if (recompute_flag == 1) {
        // On the unit through cheb, the routine of the program's traces.
        if constexpr (std::is_same_v<R, long double>) {
            cheb(ts, te, date, layout.degree, velocity_flag, p.tc, p.tcp);
        } else if (velocity_flag == 1) {
            chebyshev_values<true>(ts, te, date, layout.degree, p.tc, p.tcp);
        } else {
            chebyshev_values<false>(ts, te, date, layout.degree, p.tc, p.tcp);
        }
    }
    const double* c = &record[layout.start + layout.stride * m];
    sum_series(p.tc, 0, c, layout.degree, Sums<R>{r, nullptr});
    if (velocity_flag == 1) sum_series(p.tcp, 1, c, layout.degree, Sums<R>{r + 3, nullptr});
}

template <typename R>
void evaluate_state(const double* record, Polynomials<R> p, const R& date, int32_t velocity_flag,
                    R* state) {
    const Slots<R> s{state};
    if (velocity_flag == 1) {
        evaluate_with_velocities(record, p, date, s);
        return;
    }
    clear_velocities(s);
    evaluate_bodies(record, p, date, velocity_flag, s);
    assemble(s);
}

// The evaluation on the x87 unit where there is one, and in the software
// extended format everywhere.
#if defined(__x86_64__) || defined(__i386__)
template void body_state(const double*, Polynomials<long double>, int32_t, const long double&,
                         int32_t, int32_t, long double*);
template void evaluate_state(const double*, Polynomials<long double>, const long double&, int32_t,
                             long double*);
#endif
template void body_state(const double*, Polynomials<softx::Real>, int32_t, const softx::Real&,
                         int32_t, int32_t, softx::Real*);
template void evaluate_state(const double*, Polynomials<softx::Real>, const softx::Real&, int32_t,
                             softx::Real*);

}  // namespace ephemeris
