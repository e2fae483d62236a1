// The digits of G25.16 fields against a reference: the complete decimal
// expansion of each value by schoolbook arithmetic, rounded on its digit
// string. Random values over the whole exponent range (subnormals included),
// values at and next to every threshold and every decimal rounding boundary,
// and exact halfway cases.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/exact_decimal.hpp"
#include "support/record_writing.hpp"
#include "textio/g_editor.hpp"

namespace {

using testing_support::DecimalExpansion;

using testing_support::program_settings;

// Magnitudes at or above 10^j * margin are written with j + 1 integer digits. See the loop in
// fixed_reference.
const long double margin = std::ldexp(18446744073709550694.0L, -64);  // 1 - 922 * 2^-64
// Magnitudes below this are written in exponent form. See reference_field.
const long double lower = std::ldexp(14757395258967641374.0L, -67);   // margin * double(0.1)

std::string editor_field(long double x) {
    // The buffer has no room for a terminator, so the string is built from exactly the 25 bytes.
    char bytes[25];
    vkrt::edit_g(x, 25, 16, program_settings, bytes);
    return std::string(bytes, 25);
}

std::string right_justified(const std::string& text, size_t width) {
    // Assumes the text is no wider than width.
    return std::string(width - text.size(), ' ') + text;
}

// The rounded expansion reads 0.digits × 10^point, so point is the written exponent. Up to two
// exponent digits are written as "E+dd" (5 gives "E+05"). For three digits the E is dropped, so
// 101 gives "+101". Beyond ±999 the field is all asterisks.
std::string exponent_reference(const std::string& sign, const DecimalExpansion& exact) {
    const DecimalExpansion rounded = testing_support::round_digits(exact, 16);
    const int e = rounded.point;
    if (e > 999 || e < -999) return std::string(25, '*');
    char part[8];
    std::snprintf(part, sizeof part, std::abs(e) <= 99 ? "E%+03d" : "%+04d", e);
    return right_justified(sign + "0." + rounded.digits + part, 25);
}

std::string fixed_reference(const std::string& sign, const DecimalExpansion& exact,
                            long double magnitude) {
    int n = 0;
    // n counts the powers 1, 10, ..., 10^15, each scaled by margin, that the magnitude reaches.
    // Taking 16 - n decimals keeps 16 significant digits. For 17.5, n is 2 and there are 14
    // decimals, "17.50000000000000". For 0.98, n is 0 and there are 16.
    for (long double power = 1.0L; n < 16 && magnitude >= power * margin; power *= 10.0L) ++n;
    const size_t decimals = static_cast<size_t>(16 - n);
    // Rounds at the decimals-th place after the decimal point.
    const DecimalExpansion rounded =
        testing_support::round_digits(exact, exact.point + static_cast<int>(decimals));
    // A carry into a new integer digit shortens the digit string by a zero.
    std::string digits = rounded.digits;
    const size_t point = static_cast<size_t>(rounded.point);
    // Pads with zeros to point + decimals digits. This also restores the zero that a carry drops
    // from the string.
    digits.resize(point + decimals, '0');
    const std::string integer = point > 0 ? digits.substr(0, point) : "0";
    // The number is right-justified in 21 columns, and four blanks fill the place of the exponent,
    // making 25 in all.
    return right_justified(sign + integer + "." + digits.substr(point), 21) + "    ";
}

// The expected field of a finite non-zero value.
std::string reference_field(long double x) {
    const long double magnitude = std::fabs(x);
    const std::string sign = std::signbit(x) ? "-" : "";
    const DecimalExpansion exact = testing_support::exact_decimal(magnitude);
    // Also uses exponent form when the magnitude is within one half of 1e16, because 16 rounded
    // digits would then reach 1e16. 9999999999999999.5 is such a case.
    if (magnitude < lower || 1e16L - magnitude <= 0.5L) return exponent_reference(sign, exact);
    return fixed_reference(sign, exact, magnitude);
}

long double from_parts(bool negative, int biased_exponent, uint64_t significand) {
    // Biased exponent 0 is scaled like 1, as the format has an explicit integer bit. The 63
    // subtracts the significand's fraction bits, so the value is significand × 2^(e - 16383 - 63).
    const int exponent = (biased_exponent == 0 ? 1 : biased_exponent) - 16383 - 63;
    const long double magnitude = std::ldexp(static_cast<long double>(significand), exponent);
    return negative ? -magnitude : magnitude;
}

int compare_all(const std::vector<long double>& values) {
    int mismatches = 0;
    for (long double x : values) {
        const std::string want = reference_field(x);
        const std::string got = editor_field(x);
        // Every mismatch is counted, but only the first ten are reported.
        if (got != want && ++mismatches <= 10) {
            ADD_FAILURE() << "value " << std::hexfloat << x << "\n want " << want << "\n  got "
                          << got;
        }
    }
    return mismatches;
}

std::vector<long double> random_values(uint64_t seed, int count, int low_exponent,
                                       int high_exponent) {
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> exponent(low_exponent, high_exponent);
    std::vector<long double> values;
    for (int i = 0; i < count; ++i) {
        const uint64_t bits = random();
        const int e = exponent(random);
        // With exponent field 0 the random shift spreads values over the subnormal range, and a
        // significand that keeps bit 63 gives the smallest normals. For other exponents bit 63 is
        // forced on, which makes the value normal.
        const uint64_t significand = e == 0 ? bits >> (random() % 64) : bits | (uint64_t{1} << 63);
        // Zero significands are dropped, so fewer than count values may come back.
        if (significand == 0) continue;
        values.push_back(from_parts((bits & 1) != 0, e, significand));
    }
    return values;
}

TEST(GDigits, RandomValuesOverTheWholeRange) {
    // Biased exponents 1 to 32766 cover every normal binade.
    EXPECT_EQ(compare_all(random_values(20240611, 3000, 1, 32766)), 0);
}

TEST(GDigits, RandomSubnormals) { EXPECT_EQ(compare_all(random_values(7, 300, 0, 0)), 0); }

TEST(GDigits, RandomValuesOfOrdinaryMagnitude) {
    // Binades within 2^±70 of one, about 10^±21, where fixed form and all its thresholds lie.
    EXPECT_EQ(compare_all(random_values(42, 100000, 16383 - 70, 16383 + 70)), 0);
}

void add_neighbours(std::vector<long double>& values, long double x, int steps) {
    long double up = x;
    long double down = x;
    values.push_back(x);
    for (int i = 0; i < steps; ++i) {
        // up moves toward +infinity, and down moves toward zero.
        up = std::nextafter(up, INFINITY);
        down = std::nextafter(down, 0.0L);
        values.push_back(up);
        values.push_back(down);
    }
}

TEST(GDigits, AtAndNextToEveryThreshold) {
    std::vector<long double> values;
    // Covers the exponent-form threshold, 0.1, the value half below 1e16, 1e16 itself, and each
    // 10^j * margin for j from 0 to 15.
    add_neighbours(values, lower, 3);
    add_neighbours(values, std::strtold("0.1", nullptr), 3);
    add_neighbours(values, 9999999999999999.5L, 3);
    add_neighbours(values, 1e16L, 3);
    long double power = 1.0L;
    for (int j = 0; j < 16; ++j, power *= 10.0L) add_neighbours(values, power * margin, 3);
    EXPECT_EQ(compare_all(values), 0);
}

// Where 16 rounded digits carry into a new leading digit, and where the
// exponent leaves the range that can be written.
TEST(GDigits, NextToDecimalRoundingBoundaries) {
    std::vector<long double> values;
    char text[40];
    for (int k = -1005; k <= 1005; ++k) {
        // These 17 digits round at 16 to a new leading digit (9.9999999999999995 becomes
        // 10.00...). k spans past ±999, so the written exponent also crosses its limit.
        std::snprintf(text, sizeof text, "9.9999999999999995e%d", k);
        add_neighbours(values, std::strtold(text, nullptr), 2);
        std::snprintf(text, sizeof text, "1e%d", k);
        add_neighbours(values, -std::strtold(text, nullptr), 1);
    }
    EXPECT_EQ(compare_all(values), 0);
}

// Values exactly halfway between two 16-digit candidates: integers with 17 to
// 19 digits ending in 5, 50 or 500, and odd multiples of one half in fixed
// form.
TEST(GDigits, ExactHalfwayCases) {
    std::mt19937_64 random(99);
    std::vector<long double> values;
    for (int i = 0; i < 3000; ++i) {
        // head has 16 digits, from 10^15 to 10^16 - 1, so each product below ends exactly halfway
        // between two 16-digit roundings.
        const uint64_t head = 1000000000000000ull + random() % 9000000000000000ull;
        values.push_back(static_cast<long double>(head * 10 + 5));
        values.push_back(static_cast<long double>(head * 100 + 50));
        // Keeps the 19-digit product below 1.8e18.
        if (head < 1800000000000000ull)
            values.push_back(static_cast<long double>(head * 1000 + 500));
        // The integer part stays below 9e15, so both it and the added half are exact in the 64-bit
        // significand.
        values.push_back(static_cast<long double>(head % 9000000000000000ull) + 0.5L);
    }
    EXPECT_EQ(compare_all(values), 0);
}

}  // namespace
