// 21 significant digits of extended reals against the complete decimal
// expansion by schoolbook arithmetic rounded on its digit string: random
// values over the whole exponent range (the native 128-bit path and the big
// integer path), values next to powers of ten, and halfway cases.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "support/exact_decimal.hpp"
#include "textio/decimal_digits.hpp"
#include "textio/extended_format.hpp"

namespace {

std::string digits_text(unsigned __int128 d) {
    std::string text;
    for (; d != 0; d /= 10)
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(d % 10)));
    return text;
}

void expect_21_digits(long double x) {
    const vkrt::ExtendedBits bits = vkrt::load_extended(x);
    const vkrt::BinaryValue value{bits.significand, vkrt::lsb_exponent(bits.biased_exponent())};
    const vkrt::WideSignificantDigits got = vkrt::round_to_wide_significant(value, 21);
    const testing_support::DecimalExpansion want =
        testing_support::round_digits(testing_support::exact_decimal(std::fabs(x)), 21);
    std::string want_digits = want.digits;
    want_digits.resize(21, '0');
    EXPECT_EQ(digits_text(got.digits), want_digits) << static_cast<double>(x);
    EXPECT_EQ(got.exponent, want.point) << static_cast<double>(x);
}

long double from_fields(int biased_exponent, uint64_t significand) {
    long double x = 0;
    vkrt::store_extended(vkrt::assemble_extended(false, biased_exponent, significand), x);
    return x;
}

TEST(WideDigits, RandomValuesOverTheWholeRangeAndOfEphemerisMagnitude) {
    std::mt19937_64 random(21);
    for (int i = 0; i < 400; ++i) {
        const int exponent = static_cast<int>(random() % 0x7ffe) + 1;
        expect_21_digits(from_fields(exponent, random() | vkrt::extended::integer_bit));
    }
    for (int i = 0; i < 2000; ++i) {  // 1e-12 to 1e12: au, au/day, km, km/day, dates
        const int exponent = 16383 - 40 + static_cast<int>(random() % 80);
        expect_21_digits(from_fields(exponent, random() | vkrt::extended::integer_bit));
    }
    expect_21_digits(from_fields(0, 1));  // the least subnormal
}

TEST(WideDigits, NextToPowersOfTenAndAtHalfwayCases) {
    // Where the estimate of the decimal exponent can be off by one, and past
    // the powers of ten the estimate is refined with (10^-38 to 10^38).
    for (int k = -45; k <= 45; ++k) {
        const long double p = std::pow(10.0L, static_cast<long double>(k));
        for (const long double x : {p, std::nextafter(p, 0.0L), std::nextafter(p, 1e40L)})
            expect_21_digits(x);
    }
    // m * 2^-10 with m odd has m * 5^10 as its digits, ending in 5: 22 of
    // them for m from 1.024e14, so that 21 digits fall exactly halfway and
    // round to even both ways.
    for (const uint64_t m :
         {102400000000001ull, 102400000000003ull, 555555555555555ull, 1023999999999999ull})
        expect_21_digits(std::ldexp(static_cast<long double>(m), -10));
}

}  // namespace
