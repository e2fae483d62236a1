// 21 significant digits of an extended real, exactly rounded.
#include "exact_number.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "textio/decimal_digits.hpp"
#include "textio/extended_format.hpp"

namespace batch {

namespace {

struct Digits {
    char text[exact_digits];
    int exponent;  // the value is 0.text * 10^exponent
};

constexpr char digit_pairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546"
    "474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596"
    "979899";

// Writes `count` decimal digits of n, leading zeros included, two at a time.
void put_digits(uint64_t n, char* to, int count) {
    int i = count;
    for (; i >= 2; i -= 2) {
        std::memcpy(to + i - 2, digit_pairs + 2 * (n % 100), 2);
        n /= 100;
    }
    if (i == 1) to[0] = static_cast<char>('0' + n % 10);
}

// The seven digits of n < 10^7 by multiplications only: n / 10^6 in fixed
// point with 50 fraction bits, f = ceil(2^50 / 10^6), then the fraction
// times 100 for each next pair. The error, below 10^7 * 100^k at pair k,
// stays below the gap to the next digit (2^50 / 10^(6 - 2k)): every n is
// written right.
void put_seven_digits(uint64_t n, char* to) {
    constexpr uint64_t fraction = (uint64_t{1} << 50) - 1;
    uint64_t y = n * 1125899907u;
    to[0] = static_cast<char>('0' + (y >> 50));
    for (size_t pair = 0; pair < 3; ++pair) {
        y = (y & fraction) * 100;
        std::memcpy(to + 1 + 2 * pair, digit_pairs + 2 * (y >> 50), 2);
    }
}

// The 21 digits of a finite, non-zero magnitude. Below 10^21 < 2^70, they
// split into three groups of seven, written side by side: floor(d / 10^14)
// = floor(floor(d / 2^14) / 5^14), and the rest fits in 64 bits.
Digits digits_of(const vkrt::ExtendedBits& bits) {
    const vkrt::BinaryValue value{bits.significand, vkrt::lsb_exponent(bits.biased_exponent())};
    const vkrt::WideSignificantDigits rounded =
        vkrt::round_to_wide_significant(value, exact_digits);
    const uint64_t high = static_cast<uint64_t>(rounded.digits >> 14) / 6103515625u;
    const auto rest = static_cast<uint64_t>(rounded.digits - static_cast<unsigned __int128>(high) *
                                                                 100000000000000u);
    Digits d{};
    put_seven_digits(high, d.text);
    put_seven_digits(rest / 10000000, d.text + 7);
    put_seven_digits(rest % 10000000, d.text + 14);
    d.exponent = rounded.exponent;
    return d;
}

// Writes `text` without its terminating null; the end of what was written.
char* put_text(const char* text, char* to) { return std::copy(text, text + std::strlen(text), to); }

// Writes the text of a value that is not finite, or of a zero; null for any
// other value.
char* put_special(const vkrt::ExtendedBits& bits, char* to, const char* non_finite) {
    switch (vkrt::classify(bits)) {
    case vkrt::ExtendedClass::finite: return nullptr;
    case vkrt::ExtendedClass::zero:
        if (bits.negative()) *to++ = '-';
        return put_text("0.00000000000000000000e+00", to);
    case vkrt::ExtendedClass::infinity:
        return put_text(non_finite != nullptr ? non_finite : bits.negative() ? "-inf" : "inf", to);
    case vkrt::ExtendedClass::nan: return put_text(non_finite != nullptr ? non_finite : "nan", to);
    }
    return nullptr;
}

// "e+XX": at least two digits; the end of what was written.
char* put_exponent(int exponent, char* to) {
    *to++ = 'e';
    *to++ = exponent < 0 ? '-' : '+';
    const auto magnitude = static_cast<uint64_t>(exponent < 0 ? -exponent : exponent);
    const int count = magnitude < 100 ? 2 : magnitude < 1000 ? 3 : magnitude < 10000 ? 4 : 5;
    put_digits(magnitude, to, count);
    return to + count;
}

}  // namespace

char* put_scientific(long double x, char* to, const char* non_finite) {
    const vkrt::ExtendedBits bits = vkrt::load_extended(x);
    if (char* end = put_special(bits, to, non_finite); end != nullptr) return end;
    const Digits d = digits_of(bits);
    if (bits.negative()) *to++ = '-';
    *to++ = d.text[0];
    *to++ = '.';
    std::memcpy(to, d.text + 1, exact_digits - 1);
    to += exact_digits - 1;
    return put_exponent(d.exponent - 1, to);
}

void append_scientific(long double x, std::string& out, const char* non_finite) {
    char text[longest_number];
    out.append(text, static_cast<size_t>(put_scientific(x, text, non_finite) - text));
}

char* put_positional(long double x, char* to, const char* non_finite) {
    const vkrt::ExtendedBits bits = vkrt::load_extended(x);
    if (vkrt::classify(bits) != vkrt::ExtendedClass::finite)
        return put_scientific(x, to, non_finite);
    const Digits d = digits_of(bits);
    if (d.exponent < 1 || d.exponent > exact_digits) return put_scientific(x, to, non_finite);
    if (bits.negative()) *to++ = '-';
    to = std::copy(d.text, d.text + d.exponent, to);
    *to++ = '.';
    if (d.exponent == exact_digits) *to++ = '0';
    else to = std::copy(d.text + d.exponent, d.text + exact_digits, to);
    return to;
}

void append_positional(long double x, std::string& out, const char* non_finite) {
    char text[longest_number];
    out.append(text, static_cast<size_t>(put_positional(x, text, non_finite) - text));
}

}  // namespace batch
