/*
 * Runs the ephemeris state evaluation twice on one record and date: once in long double on the x87
 * unit, and once in softx::Real. It then compares the 66 output slots, the two 16-value scratch
 * arrays passed as {tc, tcp}, and the two flag sets, and reports the first difference as text.
 * compare_states repeats this over records and dates picked at random, keeping a tally and the
 * first mismatch. synthetic_records builds the input records. Only the comparison part is limited
 * to x86.
 */
#include "support/soft_state_comparison.hpp"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>

#include "support/extended_operands.hpp"

#if defined(__x86_64__) || defined(__i386__)

#include "ephemeris/state_evaluation.hpp"
#include "platform/soft_real.hpp"
#include "support/extended_operands.hpp"

namespace testing_support {

namespace {

// Reads the status word and then clears the exceptions, so a call before an evaluation drops stale
// flags and a call after it returns only that evaluation's flags, masked to the six flag bits.
unsigned x87_flags_cleared() {
    uint16_t status;
    asm volatile("fnstsw %0\n\tfnclex" : "=a"(status));
    return status & softx::all_flags;
}

// The low 8 bytes of the long double become the significand and the next 2 the sign and exponent,
// the x87 ten-byte layout; any bytes past the tenth are ignored.
softx::Real as_real(long double x) {
    softx::X80 bits{};
    std::memcpy(&bits.significand, &x, 8);
    std::memcpy(&bits.sign_exponent, reinterpret_cast<const char*>(&x) + 8, 2);
    return softx::Real(bits);
}

// The first of n values whose ten bytes differ, or -1.
int first_difference(const long double* x87, const softx::Real* software, int n) {
    for (int i = 0; i < n; ++i) {
        const softx::X80 s = software[i].bits();
        // Only ten bytes are compared, because the padding of a long double past byte ten is no
        // part of its value.
        if (std::memcmp(&x87[i], &s.significand, 8) != 0 ||
            std::memcmp(reinterpret_cast<const char*>(&x87[i]) + 8, &s.sign_exponent, 2) != 0)
            return i;
    }
    return -1;
}

std::string hex(const long double& x) {
    uint64_t s;
    uint16_t e;
    std::memcpy(&s, &x, 8);
    std::memcpy(&e, reinterpret_cast<const char*>(&x) + 8, 2);
    char t[32];
    // Prints the sign and exponent in four hex digits, a colon, then the significand in sixteen;
    // 1.0 prints as 3fff:8000000000000000.
    std::snprintf(t, sizeof t, "%04x:%016" PRIx64, e, s);
    return t;
}

std::string hex(const softx::Real& x) {
    char t[32];
    std::snprintf(t, sizeof t, "%04x:%016" PRIx64, x.bits().sign_exponent, x.bits().significand);
    return t;
}

}  // namespace

std::string software_state_difference(const double* record, long double date) {
    long double want[66], tc[16] = {}, tcp[16] = {};
    softx::Real got[66], stc[16], stcp[16];
    // The software arrays start as positive zero, like the zero-initialised tc and tcp, so a slot
    // the evaluation never writes still compares equal.
    for (int i = 0; i < 16; ++i) stc[i] = stcp[i] = softx::Real(softx::X80{0, 0});
    // Drops flags raised before this point, so x87_flags covers only the x87 evaluation.
    x87_flags_cleared();
    ephemeris::evaluate_state(record, {tc, tcp}, date, 1, want);
    const unsigned x87_flags = x87_flags_cleared();
    // The software flag word is reset in the same way, so both flag sets cover one evaluation
    // each.
    softx::flag_word = 0;
    ephemeris::evaluate_state(record, {stc, stcp}, as_real(date), 1, got);
    char what[160];
    // Output slots are checked first, then tc, tcp and the flags, so the message names the first
    // difference in that order; slots are reported counting from 1.
    if (const int i = first_difference(want, got, 66); i >= 0) {
        std::snprintf(what, sizeof what, "slot %d: x87 %s, software %s", i + 1,
                      hex(want[i]).c_str(), hex(got[i]).c_str());
        return what;
    }
    if (const int i = first_difference(tc, stc, 16); i >= 0) return "tc(" + std::to_string(i) + ")";
    if (const int i = first_difference(tcp, stcp, 16); i >= 0)
        return "tcp(" + std::to_string(i) + ")";
    if (x87_flags != softx::flag_word) {
        std::snprintf(what, sizeof what, "flags: x87 %02x, software %02x", x87_flags,
                      softx::flag_word);
        return what;
    }
    // An empty string means every value and both flag sets agree.
    return {};
}

StateTally compare_states(const std::vector<std::vector<double>>& records, uint64_t dates,
                          uint64_t seed) {
    StateTally t;
    // With no records there is nothing to draw from, so the tally stays at zero cases.
    if (records.empty()) return t;
    Random random(seed);
    for (uint64_t n = 0; n < dates; ++n) {
        const std::vector<double>& r = records[random.below(static_cast<uint32_t>(records.size()))];
        // r[1] and r[2] are the record's start and end dates; the span is taken in long double
        // from the two doubles.
        const long double start = r[1], span = static_cast<long double>(r[2]) - start;
        long double date;
        if (random.below(4) == 0) {
            // A sub-interval boundary (every 4 days on the grid), or next to one.
            date = start + 4.0L * random.below(9) * (span / 32);
            // Side 0 keeps the boundary, 1 steps one long double below it and 2 one above; on a
            // 32-day span, below(9) = 2 gives start + 8.
            const uint32_t side = random.below(3);
            if (side) date = __builtin_nextafterl(date, side == 1 ? -1e4000L : 1e4000L);
        } else {
            // The top 63 bits of a random word times 2^-63 give a fraction in [0, 1) of the span.
            date = start + span * static_cast<long double>(random.next() >> 1) * 0x1p-63L;
        }
        ++t.cases;
        const std::string why = software_state_difference(r.data(), date);
        // Every mismatch is counted, but the text is kept only for the first, when the
        // post-increment still reads zero.
        if (!why.empty() && t.mismatches++ == 0) t.first_mismatch = why;
    }
    return t;
}

}  // namespace testing_support

#endif

namespace testing_support {

namespace {

double extreme(Random& random) {
    return testing_support::extreme_coefficients[random.below(extreme_coefficient_count)];
}

double ephemeris_size(Random& random) {
    // The top 53 bits over 2^53 give a fraction in [0, 1), stretched to [-2e8, 2e8).
    return static_cast<double>(random.next() >> 11) / 9007199254740992.0 * 4e8 - 2e8;
}

}  // namespace

std::vector<std::vector<double>> synthetic_records(uint64_t seed) {
    Random random(seed);
    std::vector<std::vector<double>> records;
    // Grid starts, starts off the grid (te - ts then can miss the length),
    // huge ones, and records shorter or longer than 32 days.
    const double starts[] = {2451536.5, 2287184.5, 2688944.5,  2451536.3, 2451540.123456789,
                             1e-300,    0.0,       1e15 + 0.1, -1e300,    1e300};
    // Ten starts times three kinds give thirty records; the two of other lengths follow.
    for (const double start : starts) {
        for (int kind = 0; kind < 3; ++kind) {
            // 1139 values, so indices 1 to 1138 follow the record layout; index 0 stays zero.
            std::vector<double> r(1139);
            r[1] = start;
            // For starts such as 1e300 the sum rounds back to the start, so the stored length is
            // not 32.
            r[2] = start + 32;
            for (int i = 3; i <= 1138; ++i) {
                uint64_t bits = random.next();
                double any;
                std::memcpy(&any, &bits, sizeof any);
                // Kind 0 uses ordinary values, kind 1 the extreme table and kind 2 raw bit
                // patterns, including NaNs and subnormals.
                r[i] = kind == 0 ? ephemeris_size(random) : kind == 1 ? extreme(random) : any;
                // About one kind-1 coefficient in three is replaced by an ordinary value, which
                // mixes the extremes with ordinary values.
                if (kind == 1 && random.below(3) == 0) r[i] = ephemeris_size(random);
            }
            records.push_back(r);
        }
    }
    // Two more records on the grid start, half a day shorter and one day longer than 32 days.
    for (const double length : {31.5, 33.0}) {
        std::vector<double> r(1139);
        r[1] = 2451536.5;
        r[2] = 2451536.5 + length;
        for (int i = 3; i <= 1138; ++i) r[i] = ephemeris_size(random);
        records.push_back(r);
    }
    return records;
}

}  // namespace testing_support
