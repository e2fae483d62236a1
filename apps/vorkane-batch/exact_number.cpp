// 21 significant digits of an extended real, exactly rounded.
#include "exact_number.hpp"

#include <cstdint>

#include "textio/decimal_digits.hpp"
#include "textio/extended_format.hpp"

namespace batch {

namespace {

struct Digits {
    char text[exact_digits];
    int exponent;  // the value is 0.text * 10^exponent
};

// Writes `count` decimal digits of n, leading zeros included.
void put_digits(uint64_t n, char* to, int count) {
    for (int i = count - 1; i >= 0; --i) {
        to[i] = static_cast<char>('0' + n % 10);
        n /= 10;
    }
}

// The 21 digits of a finite, non-zero magnitude. Below 10^21 < 2^70, the
// digits split into 11 and 10 with a shift and a 64-bit division:
// floor(d / 10^10) = floor(floor(d / 2^10) / 5^10).
Digits digits_of(const vkrt::ExtendedBits& bits) {
    const vkrt::BinaryValue value{bits.significand, vkrt::lsb_exponent(bits.biased_exponent())};
    const vkrt::WideSignificantDigits rounded = vkrt::round_to_wide_significant(value, exact_digits);
    const uint64_t high = static_cast<uint64_t>(rounded.digits >> 10) / 9765625u;
    const uint64_t low = static_cast<uint64_t>(rounded.digits - static_cast<unsigned __int128>(high) * 10000000000u);
    Digits d{};
    put_digits(high, d.text, 11);
    put_digits(low, d.text + 11, 10);
    d.exponent = rounded.exponent;
    return d;
}

// Appends the text of a value that is not finite, or of a zero; false for
// any other value.
bool append_special(const vkrt::ExtendedBits& bits, std::string& out, const char* non_finite) {
    switch (vkrt::classify(bits)) {
    case vkrt::ExtendedClass::finite:
        return false;
    case vkrt::ExtendedClass::zero:
        if (bits.negative()) out += '-';
        out += "0.00000000000000000000e+00";
        return true;
    case vkrt::ExtendedClass::infinity:
        out += non_finite != nullptr ? non_finite : bits.negative() ? "-inf" : "inf";
        return true;
    case vkrt::ExtendedClass::nan:
        out += non_finite != nullptr ? non_finite : "nan";
        return true;
    }
    return false;
}

void append_exponent(int exponent, std::string& out) {
    out += 'e';
    out += exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    char text[8];
    int n = 0;
    for (int rest = magnitude; rest != 0 || n < 2; rest /= 10) text[n++] = static_cast<char>('0' + rest % 10);
    while (n > 0) out += text[--n];
}

}  // namespace

void append_scientific(long double x, std::string& out, const char* non_finite) {
    const vkrt::ExtendedBits bits = vkrt::load_extended(x);
    if (append_special(bits, out, non_finite)) return;
    const Digits d = digits_of(bits);
    if (bits.negative()) out += '-';
    out += d.text[0];
    out += '.';
    out.append(d.text + 1, exact_digits - 1);
    append_exponent(d.exponent - 1, out);
}

void append_positional(long double x, std::string& out, const char* non_finite) {
    const vkrt::ExtendedBits bits = vkrt::load_extended(x);
    if (vkrt::classify(bits) != vkrt::ExtendedClass::finite) {
        append_scientific(x, out, non_finite);
        return;
    }
    const Digits d = digits_of(bits);
    if (d.exponent < 1 || d.exponent > exact_digits) {
        append_scientific(x, out, non_finite);
        return;
    }
    if (bits.negative()) out += '-';
    out.append(d.text, static_cast<size_t>(d.exponent));
    out += '.';
    if (d.exponent == exact_digits) out += '0';
    else out.append(d.text + d.exponent, static_cast<size_t>(exact_digits - d.exponent));
}

}  // namespace batch
