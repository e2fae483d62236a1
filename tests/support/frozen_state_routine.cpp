// The state routine of commit 28bdea6 (cheb, coor, vorkane and its record
// cache), copied unchanged but for its names, kept as the yardstick that the
// faster evaluation is compared with, bit for bit and in speed.
#include "support/frozen_state_routine.hpp"

#include <cstring>

#include "diagnostics/report.hpp"
#include "ephemeris/constants.hpp"
#include "ephemeris/truncate.hpp"
#include "fileio/units.hpp"

namespace frozen_28bdea6 {

using namespace ephemeris;

namespace {

// buf is used 1-based: buf[1] and buf[2] hold the start and end dates of the record, and the
// coefficient blocks follow at the offsets that the SeriesLayout entries give. buf[0] is never
// used.
double buf[record_values + 1] = {};
// nrc is the number of the record held in buf. -1 matches no record, so the next lookup always
// reads.
int32_t nrc = -1;
// iop becomes 1 once the data file has been opened, so the file is opened only on the first
// lookup.
int32_t iop = 0;
// tc and tcp are shared by all coor calls. A call that skips the recomputation sums with the
// values the previous call left here.
long double tc[16] = {};
long double tcp[16] = {};

// t is mapped onto [-1, 1]: for ta = 0, tb = 32 and t = 8, x = 16/32 - 1 = -0.5. Values 0..n come
// from T(i) = 2x T(i-1) - T(i-2), so each array needs n + 1 entries. The slopes are derivatives in
// t: dx/dt is 2/h, giving slopes[1] = 2/h and T'(i) = 2 T(i-1) (2/h) + 2x T'(i-1) - T'(i-2).
__attribute__((noinline)) void cheb(const long double& ta, const long double& tb,
                                    const long double& t, const int32_t& n,
                                    const int32_t& velocity_flag, long double* values,
                                    long double* slopes) {
    const long double h = tb - ta;
    const long double x = ((t - ta) * two) / h - one;
    const long double x2 = two * x;
    long double before = one, last = x;
    values[0] = before;
    values[1] = last;
    for (int32_t i = 2; i <= n; ++i) {
        const long double next = last * x2 - before;
        values[i] = next;
        before = last;
        last = next;
    }
    if (velocity_flag != 1) return;
    const long double f = four / h;
    long double d_before = 0.0L, d_last = two / h;
    slopes[0] = d_before;
    slopes[1] = d_last;
    for (int32_t i = 2; i <= n; ++i) {
        const long double next = (values[i - 1] * f + d_last * x2) - d_before;
        slopes[i] = next;
        d_before = d_last;
        d_last = next;
    }
}

// The clamp keeps the date inside the record. With 4 sub-intervals of length 8 and a date at the
// record's end, 32 days after buf[1], the quotient is 4, and 4 becomes 3, the last sub-interval.
int32_t sub_interval(const long double& date, const SeriesLayout& body) {
    const int32_t m = truncate_to_int32((date - buf[1]) / body.length);
    const int32_t last = body.sub_intervals - 1;
    if (m < 0) return 0;
    return m > last ? last : m;
}

// The three coordinates take consecutive blocks of degree + 1 coefficients from base. For
// velocities, first = 1 skips term 0, whose slope is always zero.
void sum_series(const long double* t, int32_t first, int32_t base, int32_t degree, long double* r) {
    const int32_t nc = degree + 1;
    const double* x = &buf[base];
    const double* y = x + nc;
    const double* z = y + nc;
    long double sx = zero, sy = zero, sz = zero;
    for (int32_t k = first; k <= degree; ++k) {
        sx = sx + t[k] * x[k];
        sy = sy + t[k] * y[k];
        sz = sz + t[k] * z[k];
    }
    r[0] = sx;
    r[1] = sy;
    r[2] = sz;
}

// r receives the position in r[0..2] and, when velocity_flag is 1, the velocity in r[3..5].
__attribute__((noinline)) void coor(const int32_t& body, const long double& date,
                                    const int32_t& recompute_flag, const int32_t& velocity_flag,
                                    long double* r) {
    const SeriesLayout& layout = nper[body];
    const int32_t m = sub_interval(date, layout);
    const long double ts = buf[1] + static_cast<long double>(m) * layout.length;
    const long double te = layout.length + ts;
    if (recompute_flag == 1) cheb(ts, te, date, layout.degree, velocity_flag, tc, tcp);
    // Each sub-interval's coefficients begin stride values after those of the one before it.
    const int32_t base = layout.start + layout.stride * m;
    sum_series(tc, 0, base, layout.degree, r);
    if (velocity_flag == 1) sum_series(tcp, 1, base, layout.degree, r + 3);
}

// Slots makes state 1-based: s(1) is state[0], and body k occupies s(6k - 5) through s(6k).
struct Slots {
    long double* base;
    long double& operator()(int i) const { return base[i - 1]; }
};

// Bodies are evaluated in order, and a body with a 0 entry uses tc and tcp exactly as the previous
// body left them. Body 1 is marked 1, so the first call fills them. Indexing by body requires
// body_count to be at most 11.
void evaluate_bodies(const long double& date, const int32_t& velocity_flag, Slots s) {
    static constexpr int32_t recompute[12] = {0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1};
    for (int32_t body = 1; body <= body_count; ++body)
        coor(body, date, recompute[body], velocity_flag, &s(6 * body - 5));
}

// For each component n, the earth is the slot-13 value minus moon_share times the slot-55 value,
// and the moon is the earth plus the slot-55 value. Slots 1 to 60 are then made relative to slot
// 61 and divided by au. Earth, moon and slot 61 are read before the loop overwrites slots 13 and
// 55, which is what makes the overwriting correct.
void assemble(Slots s) {
    for (int n = 0; n <= 5; ++n) {
        const long double sun = s(61 + n);
        const long double geocentric_moon = s(55 + n);
        const long double earth = s(13 + n) - geocentric_moon * moon_share;
        const long double moon = earth + geocentric_moon;
        for (int k = 1; k <= 10; ++k) {
            const int i = 6 * k - 5 + n;
            const long double body = k == 3 ? earth : k == 10 ? moon : s(i);
            s(i) = (body - sun) / au;
        }
        s(61 + n) = 0.0L / au;
    }
}

constexpr char out_of_range[] = "Date out of fund de440 (1549.12.21 - 2650.01.25)";
constexpr char bad_record[] = "incorrect record was read from fund";

// Each value is converted to long double and the result discarded. volatile keeps the compiler
// from removing the loop, so the conversion work still happens.
void widen_all(const double* values) {
    volatile long double widened;
    for (int i = 0; i < record_values; ++i) widened = values[i];
    (void)widened;
}

// The record number is (date - tmin) / record_span + 1: a date 2.5 spans after tmin gives 3. A
// date in the record already held skips the read. After a read, the date must fall within the
// record's own [buf[1], buf[2]].
void hold_record_for(const char* data_file, const long double& date) {
    if (date > tmax || date < tmin)
        vkrt::stop_with_text(out_of_range, sizeof out_of_range - 1, false);
    if (iop == 0) {
        vkrt::open_unit({"vorkane", 29, 31}, data_file, vkrt::Access::direct, record_bytes);
        iop = 1;
    }
    const int32_t nr = truncate_to_int32((date - tmin) / record_span + one);
    if (nr == nrc) return;
    // nrc is set before the read.
    nrc = nr;
    vkrt::read_record({"vorkane", 35, 31}, nr, &buf[1]);
    widen_all(&buf[1]);
    if (date < buf[1] || date > buf[2])
        vkrt::stop_with_text(bad_record, sizeof bad_record - 1, false);
}

// Velocities are always computed, so all 66 slots are filled.
__attribute__((noinline)) void steps(const long double& date, long double (&state)[66]) {
    const Slots s{state};
    const int32_t velocity_flag = 1;
    evaluate_bodies(date, velocity_flag, s);
    assemble(s);
}

}  // namespace

// record is taken 1-based like buf. Resetting nrc makes a later vorkane call read from the file
// instead of using this copied record.
void evaluate(const double* record, const long double& date, long double (&state)[66]) {
    std::memcpy(&buf[1], &record[1], record_values * sizeof(double));
    nrc = -1;
    steps(date, state);
}

const long double* frozen_tc() { return tc; }
const long double* frozen_tcp() { return tcp; }

void vorkane(const char* data_file, const long double& date, long double (&state)[66]) {
    hold_record_for(data_file, date);
    steps(date, state);
}

}  // namespace frozen_28bdea6
