// The interface for callers without the 80-bit long double, and many dates
// in one call: every slot's 10 bytes against vorkane_state's, two-part dates,
// the hi/lo split checked with integer arithmetic, and dates from text.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/exact_rational.hpp"
#include "support/record_file.hpp"
#include "support/scratch_dir.hpp"
#include "vorkane.h"

namespace library_interface_test {

using testing_support::Record;
using testing_support::RecordFile;
using testing_support::ScratchDir;

// First date of record 1. Record n covers tmin + 32 (n - 1) to tmin + 32 n, so record 5000 starts
// at 2287184.5 + 159968 = 2447152.5.
constexpr long double tmin = 2287184.5L;
using State = long double[66];

// Opens in the constructor and closes in the destructor; error keeps vorkane_open's result. The
// tests open separate handles so that the batch calls and the per-date reference calls never share
// one.
struct Handle {
    explicit Handle(const std::string& path) { error = vorkane_open(path.c_str(), &eph); }
    ~Handle() { vorkane_close(eph); }
    vorkane_ephemeris* eph = nullptr;
    int error;
};

// Records 5000 to 5003 with random coefficients, and dates in them, in the
// records before them (all zero: not bracketing) and out of range.
struct RandomFile {
    // The fixed seed makes the coefficients and dates the same on every run. Only slots 2 to 1137
    // are made random; slots 0 and 1 keep the start and end dates from grid_record, so each record
    // still brackets its 32 days.
    RandomFile() : file(dir.file("data")) {
        std::mt19937_64 random(28);
        std::uniform_real_distribution<double> coefficient(-1e8, 1e8);
        for (int n = 5000; n < 5004; ++n) {
            Record r = testing_support::grid_record(n);
            for (int i = 2; i < 1138; ++i) r[i] = coefficient(random);
            file.put(n, r);
        }
        // random() >> 1 is a 63-bit integer, and ldexp by -63 maps it into [0, 1). Times 128, it
        // covers the four 32-day records. For example, 2^62 gives 0.5 * 128 = 64, which is the
        // start of record 5002.
        for (int i = 0; i < 200; ++i)
            dates.push_back(tmin + 32.0L * 4999 +
                            128.0L * std::ldexp(static_cast<long double>(random() >> 1), -63));
        // These three dates are the only ones meant to fail: an all-zero record, NaN and a date
        // past the end. That is why the batch tests expect n - 3 successes.
        dates[17] = tmin + 32.0L * 4990;  // record 4991: all zero
        dates[60] = std::nanl("");
        dates[61] = 1e7L;
    }
    ScratchDir dir;
    RecordFile file;
    std::vector<long double> dates;
};

// Compares only the 10 bytes of an x87 extended value (8 of significand, 2 of sign and exponent).
// The padding bytes of a long double may differ between two equal values.
bool same_value(const void* a, const void* b) { return std::memcmp(a, b, 10) == 0; }

TEST(LibraryInterface, ManyDatesGiveEachDatesBitsAndStatus) {
    RandomFile f;
    // One handle evaluates each date alone as the reference; the other serves only the batch call.
    Handle one(f.dir.file("data")), many(f.dir.file("data"));
    const size_t n = f.dates.size();
    // The 7.0 fill shows which rows a failed date leaves untouched, and the 99 fill shows any
    // status the call did not write.
    std::vector<long double> rows(n * 66, 7.0L);
    std::vector<int> statuses(n, 99);
    auto* states = reinterpret_cast<long double(*)[66]>(rows.data());
    const size_t good = vorkane_states(many.eph, n, f.dates.data(), states, statuses.data());
    EXPECT_EQ(good, n - 3);
    for (size_t i = 0; i < n; ++i) {
        State expected;
        // Each date's batch status must equal what vorkane_state reports for it alone. ASSERT
        // stops the test at the first mismatch, so the slot checks below never read a row with the
        // wrong meaning.
        ASSERT_EQ(statuses[i], vorkane_state(one.eph, f.dates[i], expected)) << i;
        for (int k = 0; k < 66; ++k) {
            if (statuses[i] == VORKANE_OK)
                EXPECT_TRUE(same_value(&states[i][k], &expected[k])) << i << " " << k;
            else EXPECT_EQ(states[i][k], 7.0L) << i;
        }
    }
    EXPECT_EQ(statuses[17], VORKANE_RECORD_NOT_BRACKETING);
    EXPECT_EQ(statuses[60], VORKANE_DATE_OUT_OF_RANGE);
    // A null status array is accepted, and the return value still counts the successful dates.
    EXPECT_EQ(vorkane_states(many.eph, 1, f.dates.data(), states, nullptr), 1u);
}

// A finite extended real as significand * 2^exponent.
struct Dyadic {
    // The full significand, with the explicit integer bit for extended values.
    unsigned __int128 m;
    // Exponent of the significand's lowest bit.
    int e;
    bool negative;
};

// Bytes 0 to 7 hold the significand, and bytes 8 to 9 the sign bit and the 15-bit biased exponent.
// The value is m * 2^(biased - 16383 - 63). For example, 1.0 has m = 2^63 and biased 16383, giving
// e = -63. Biased 0 is read as exponent 1, which is how denormals are scaled.
Dyadic of_extended(const unsigned char bytes[10]) {
    uint64_t m;
    std::memcpy(&m, bytes, 8);
    const int se = bytes[8] | bytes[9] << 8;
    const int biased = se & 0x7fff;
    return {m, (biased == 0 ? 1 : biased) - 16383 - 63, (se & 0x8000) != 0};
}

Dyadic of_double(double x) {
    // A zero keeps its sign, with m 0.
    if (x == 0.0) return {0, 0, std::signbit(x)};
    int e;
    // frexp gives f in [0.5, 1), so ldexp(f, 53) is an integer in [2^52, 2^53). For example, 3.0
    // gives f = 0.75 and e = 2, so m = 3 * 2^51 with exponent -51.
    const double f = std::frexp(std::fabs(x), &e);
    return {static_cast<unsigned __int128>(std::ldexp(f, 53)), e - 53, x < 0};
}

// a + b - c with every term scaled to the smallest exponent; the terms'
// exponents are at most 80 apart for the values tested.
__int128 signed_at(const Dyadic& d, int e) {
    // Requires e <= d.e. Shifting every term down to the common lowest exponent makes the sums
    // exact integer arithmetic.
    const __int128 v = static_cast<__int128>(d.m << (d.e - e));
    return d.negative ? -v : v;
}

// Empty when hi is the binary64 nearest x (ties to even) and hi + lo is x.
std::string check_pair(const unsigned char x[10], double hi, double lo) {
    const Dyadic dx = of_extended(x), dh = of_double(hi), dl = of_double(lo);
    // low is the smallest exponent among the nonzero terms, so that no term needs a right shift.
    int low = dx.e;
    if (dh.m != 0) low = std::min(low, dh.e);
    if (dl.m != 0) low = std::min(low, dl.e);
    // x - hi, computed exactly; it must equal lo bit for bit.
    const __int128 rest = signed_at(dx, low) - (dh.m ? signed_at(dh, low) : 0);
    const __int128 lo_scaled = dl.m ? signed_at(dl, low) : 0;
    if (rest != lo_scaled) return "hi + lo is not x";
    // |rest| <= half an ulp of hi, and even hi at a tie.
    if (dh.m != 0) {
        // hi's ulp is 2^dh.e, so half of it, counted in units of 2^low, is 2^(dh.e - low - 1).
        const __int128 half_ulp = static_cast<__int128>(1) << (dh.e - low - 1);
        const __int128 magnitude = rest < 0 ? -rest : rest;
        // Just below a power of two, hi's lower neighbour is half an ulp nearer.
        const bool power_of_two = dh.m == (static_cast<unsigned __int128>(1) << 52);
        // rest and hi have opposite signs, so x lies between hi and zero.
        const bool rest_towards_zero = (rest < 0) != dh.negative;
        // When hi is 2^k (m = 2^52) and x lies below it, the binary64 spacing below is half as
        // wide. The nearest value is then within a quarter of hi's ulp.
        const __int128 limit = power_of_two && rest_towards_zero ? half_ulp / 2 : half_ulp;
        if (magnitude > limit) return "hi is not the nearest binary64";
        // At exactly the limit, x is a tie, and ties must land on an even significand.
        if (magnitude == limit && (dh.m & 1) != 0) return "a tie not rounded to even";
    }
    return "";
}

TEST(LibraryInterface, PairsAreTheNearestBinary64AndTheExactRest) {
    std::mt19937_64 random(1011);
    std::vector<std::array<unsigned char, 10>> values;
    // Builds the 10-byte little-endian layout that of_extended reads: the significand, then the
    // exponent with the sign in bit 15.
    auto add = [&values](uint64_t m, int biased, bool negative) {
        std::array<unsigned char, 10> v{};
        std::memcpy(v.data(), &m, 8);
        const int se = biased | (negative ? 0x8000 : 0);
        v[8] = static_cast<unsigned char>(se);
        v[9] = static_cast<unsigned char>(se >> 8);
        values.push_back(v);
    };
    // The explicit integer bit; setting it keeps every built value normalized.
    const uint64_t top = uint64_t{1} << 63;
    // 2^-1011 up to just below 2^1024, where hi is finite: random
    // significands, ties (bit 10 alone set below the kept 53), ties at odd
    // and even, and all ones (which rounds up to the next power of two).
    for (int biased = 16383 - 1011; biased < 16383 + 1024; ++biased) {
        // Random significand and sign; the top bit is forced so the value is normal.
        add(top | random(), biased, random() & 1);
        // Binary64 keeps the top 53 of 64 significand bits and drops bits 0 to 10. Bit 10 alone is
        // exactly half an ulp, and bit 11, hi's last bit, is 0 here, so this tie rounds down to
        // even.
        add(top | 0x400, biased, false);
        // Bit 11 is set, so hi is odd and this negative tie must round away to even.
        add(top | 0xC00, biased, true);
        add(~uint64_t{0}, biased, false);
        // An exact power of two, where lo must be 0.
        add(top, biased, false);
    }
    for (const auto& v : values) {
        double hi, lo;
        vorkane_extended_pair(v.data(), &hi, &lo);
        // Only exponent 0x43FE (2^1023) may round past the binary64 range; any other infinity
        // fails the test at once.
        ASSERT_TRUE(std::isfinite(hi) || (v[8] == 0xFE && v[9] == 0x43));
        if (!std::isfinite(hi)) continue;  // all ones at 2^1023 rounds up to infinity
        EXPECT_EQ(check_pair(v.data(), hi, lo), "") << std::hex << int(v[9]) << int(v[8]);
    }
    // Zeros, infinities and NaNs: lo is 0.
    const long double specials[] = {0.0L,      -0.0L, INFINITY,
                                    -INFINITY, NAN,   0x1.fffffffffffffffep+1023L};
    // The last special is the largest extended value below 2^1024. Its top 53 bits are all ones,
    // so it rounds up to infinity as a binary64.
    for (long double x : specials) {
        unsigned char bytes[10];
        std::memcpy(bytes, &x, 10);
        double hi, lo;
        vorkane_extended_pair(bytes, &hi, &lo);
        EXPECT_EQ(lo, 0.0);
        EXPECT_EQ(std::signbit(hi), std::signbit(x));
        if (std::isnan(x)) EXPECT_TRUE(std::isnan(hi));
        else if (x != 0x1.fffffffffffffffep+1023L) EXPECT_EQ(hi, static_cast<double>(x));
        else EXPECT_EQ(hi, INFINITY);
    }
}

TEST(LibraryInterface, TwoPartDatesGiveTheSameBytesAndExactPairs) {
    RandomFile f;
    // Three handles: the per-date reference, the byte calls and the pair calls.
    Handle one(f.dir.file("data")), bytes_handle(f.dir.file("data")),
        pairs_handle(f.dir.file("data"));
    const size_t n = f.dates.size();
    std::vector<double> jd1(n), jd2(n);
    // Splitting each date with vorkane_extended_pair gives jd1 + jd2 exactly equal to the date, as
    // the previous test checks. The two-part calls therefore see the same dates as vorkane_state.
    // NaN splits to NaN and 0, and still fails.
    for (size_t i = 0; i < n; ++i) {
        unsigned char date[10];
        std::memcpy(date, &f.dates[i], 10);
        vorkane_extended_pair(date, &jd1[i], &jd2[i]);
    }
    // 0xAB and 5.0 mark the rows of failed dates, which must stay unwritten.
    std::vector<unsigned char> bytes(n * 66 * 10, 0xAB);
    std::vector<double> hi(n * 66, 5.0), lo(n * 66, 5.0);
    std::vector<int> byte_statuses(n), pair_statuses(n);
    auto* byte_rows = reinterpret_cast<unsigned char(*)[66][10]>(bytes.data());
    auto* hi_rows = reinterpret_cast<double(*)[66]>(hi.data());
    auto* lo_rows = reinterpret_cast<double(*)[66]>(lo.data());
    EXPECT_EQ(vorkane_states_bytes(bytes_handle.eph, n, jd1.data(), jd2.data(), byte_rows,
                                   byte_statuses.data()),
              n - 3);
    EXPECT_EQ(vorkane_states_pairs(pairs_handle.eph, n, jd1.data(), jd2.data(), hi_rows, lo_rows,
                                   pair_statuses.data()),
              n - 3);
    for (size_t i = 0; i < n; ++i) {
        State expected;
        const int status = vorkane_state(one.eph, f.dates[i], expected);
        ASSERT_EQ(byte_statuses[i], status) << i;
        ASSERT_EQ(pair_statuses[i], status) << i;
        for (int k = 0; k < 66; ++k) {
            if (status != VORKANE_OK) {
                EXPECT_EQ(byte_rows[i][k][0], 0xAB);
                EXPECT_EQ(hi_rows[i][k], 5.0);
                continue;
            }
            // The bytes must match vorkane_state's value. hi and lo must be that same value's
            // nearest binary64 and its exact remainder.
            EXPECT_TRUE(same_value(byte_rows[i][k], &expected[k])) << i << " " << k;
            unsigned char x[10];
            std::memcpy(x, &expected[k], 10);
            EXPECT_EQ(check_pair(x, hi_rows[i][k], lo_rows[i][k]), "") << i << " " << k;
        }
    }
    // jd2 NULL: the dates are jd1 alone.
    double whole = 2287184.5 + 32.0 * 4999 + 3.25;
    unsigned char one_state[66][10];
    State expected;
    // With jd2 null and no status array, the single date is jd1 alone.
    ASSERT_EQ(vorkane_states_bytes(bytes_handle.eph, 1, &whole, nullptr, &one_state, nullptr), 1u);
    ASSERT_EQ(vorkane_state(one.eph, whole, expected), VORKANE_OK);
    EXPECT_TRUE(same_value(one_state[5], &expected[5]));
}

TEST(LibraryInterface, DatesFromTextAsTheProgramReadsThem) {
    const struct {
        const char* text;
        // check_nearest compares x with the extended value nearest the decimal digits * 10^exp10.
        const char* digits;  // the value read is nearest digits * 10^exp10
        int exp10;
    } values[] = {
        {"2451545.123456789012345", "2451545123456789012345", -15},
        {"  2451545.5 other text\n", "24515455", -1},
        {"\n\n2.4515455D6", "24515455", -1},
        {"2451545,2451546", "2451545", 0},
        {"3*2451545.25", "245154525", -2},
        {"0.1000000000000000000000000001", "1000000000000000000000000001", -28},
    };
    for (const auto& v : values) {
        unsigned char date[10];
        // A successful read must leave the message buffer alone.
        char message[80] = "untouched";
        ASSERT_EQ(
            vorkane_date_from_text(v.text, std::strlen(v.text), date, message, sizeof message), 0)
            << v.text;
        long double x = 0.0L;
        std::memcpy(&x, date, 10);
        EXPECT_EQ(testing_support::check_nearest(v.digits, v.exp10, x), "") << v.text;
        EXPECT_STREQ(message, "untouched");
    }
    const struct {
        const char* text;
        const char* message;
    } failures[] = {
        {"", "End of file"},
        {"2451545.0x", "Bad real number in item 1 of list input"},
        {"2451545.0;", "Semicolon not allowed as separator with DECIMAL='point'"},
        {"1E", "End of file"},
        {".", "Error during floating point read"},
        {",2451545.5", "No date in the text"},
        {"0*1", "Zero repeat count in item 1 of list input"},
    };
    for (const auto& f : failures) {
        // The preset bytes show that a failed read leaves the date unwritten.
        unsigned char date[10] = {1, 2, 3};
        char message[80];
        EXPECT_EQ(
            vorkane_date_from_text(f.text, std::strlen(f.text), date, message, sizeof message), -1);
        EXPECT_STREQ(message, f.message) << f.text;
        EXPECT_EQ(date[0], 1);
    }
    // The length, not a NUL, ends the text; a short buffer gets a cut message.
    unsigned char date[10];
    char message[4];
    // Length 2 reads only "12", so the x is never seen.
    EXPECT_EQ(vorkane_date_from_text("12x", 2, date, message, sizeof message), 0);
    long double x;
    std::memcpy(&x, date, 10);
    EXPECT_EQ(x, 12.0L);
    // Four bytes hold "Bad" and its NUL, the start of the cut message.
    EXPECT_EQ(vorkane_date_from_text("x", 1, date, message, sizeof message), -1);
    EXPECT_STREQ(message, "Bad");
    // A null message buffer with size 0 is accepted on failure.
    EXPECT_EQ(vorkane_date_from_text("x", 1, date, nullptr, 0), -1);
}

// Two threads each convert their own text 2000 times. Every result must equal the same text's
// conversion made before the threads started.
TEST(LibraryInterface, DatesFromTextInTwoThreads) {
    // Long numbers keep each conversion busy while the other thread runs.
    const std::string a = "2451545." + std::string(400, '3'),
                      b = "2451546." + std::string(400, '7');
    unsigned char expected_a[10], expected_b[10];
    ASSERT_EQ(vorkane_date_from_text(a.data(), a.size(), expected_a, nullptr, 0), 0);
    ASSERT_EQ(vorkane_date_from_text(b.data(), b.size(), expected_b, nullptr, 0), 0);
    int wrong_a = 0, wrong_b = 0;
    auto run = [](const std::string& text, const unsigned char* expected, int& wrong) {
        for (int i = 0; i < 2000; ++i) {
            unsigned char got[10];
            if (vorkane_date_from_text(text.data(), text.size(), got, nullptr, 0) != 0 ||
                !same_value(got, expected))
                ++wrong;
        }
    };
    // std::cref and std::ref pass the strings and counters by reference; copies would leave
    // wrong_a and wrong_b at 0.
    std::thread ta(run, std::cref(a), expected_a, std::ref(wrong_a));
    std::thread tb(run, std::cref(b), expected_b, std::ref(wrong_b));
    ta.join();
    tb.join();
    EXPECT_EQ(wrong_a, 0);
    EXPECT_EQ(wrong_b, 0);
}

TEST(LibraryInterface, ValuesAreWrittenAsTheProgramWritesThem) {
    const struct {
        long double value;
        const char* field;
    } cases[] = {
        {2451545.0L, "    2451545.000000000    "}, {-17.5L, "   -17.50000000000000    "},
        {0.0L, "    0.000000000000000    "},       {-0.0L, "   -0.000000000000000    "},
        {0.0172L, "   0.1720000000000000E-01"},    {1e150L, "   0.1000000000000000+151"},
        {1e1000L, "*************************"},    {-INFINITY, "                -Infinity"},
        {NAN, "                      NaN"},
    };
    for (const auto& c : cases) {
        unsigned char bytes[10];
        std::memcpy(bytes, &c.value, 10);
        char field[26];
        // The field is 25 characters plus a NUL. The 'x' fill makes a missing or misplaced
        // terminator fail STREQ.
        std::memset(field, 'x', sizeof field);
        // The cases show the field's forms. Moderate magnitudes use fixed notation. 0.0172 uses an
        // E exponent. A three-digit exponent drops the letter, as in +151. A value too large for
        // the field becomes asterisks. Infinity and NaN are right-aligned.
        vorkane_edit_value(bytes, field);
        EXPECT_STREQ(field, c.field);
    }
}

}  // namespace library_interface_test
