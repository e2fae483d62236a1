// One plain decimal number on a record, scanned in place: its significant
// digits gathered into one integer, trailing zeros counted apart, and the
// value converted in native arithmetic.
#include "textio/plain_number.hpp"

#include <cstdint>

#include "textio/decimal_to_extended.hpp"

namespace vkrt {

namespace {

// Significant digits that fit in the integer: 10^19 < 2^64.
constexpr int most_digits = 19;
// Exponent digits beyond these are left to the full scanner.
constexpr int most_exponent_digits = 4;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool is_exponent_letter(char c) {
    const char lower = static_cast<char>(c | 0x20);
    return lower == 'e' || lower == 'd' || lower == 'q';
}

// The digits of a number, its full stop among them: value = d * 10^(scale).
struct Mantissa {
    uint64_t d = 0;
    int digits = 0;          // digits in d, from its first significant one
    int zeros = 0;           // zeros after them, not yet in d
    int64_t scale = 0;       // the power of ten d stands for
    bool any_digit = false;  // zeros included
};

// Takes the digits and the full stop from `p`; false when there are too
// many significant digits or a second full stop.
bool read_mantissa(const char*& p, const char* end, Mantissa& m) {
    bool point = false;
    for (; p < end; ++p) {
        const char c = *p;
        if (c == '.') {
            if (point) return false;
            point = true;
            continue;
        }
        if (!is_digit(c)) break;
        m.any_digit = true;
        if (point) --m.scale;
        if (c == '0') {
            // Zeros before the first significant digit count for nothing; later
            // ones wait for a non-zero digit.
            if (m.digits > 0) ++m.zeros;
            continue;
        }
        if (m.digits + m.zeros + 1 > most_digits) return false;
        for (; m.zeros > 0; --m.zeros, ++m.digits) m.d *= 10;
        m.d = m.d * 10 + static_cast<uint64_t>(c - '0');
        ++m.digits;
    }
    m.scale += m.zeros;  // the trailing zeros scale d instead
    return m.any_digit;
}

// An exponent letter, an optional sign and at least one digit; false when
// the exponent is not of that form or too long.
bool read_exponent(const char*& p, const char* end, int64_t& exponent) {
    if (p == end || !is_exponent_letter(*p)) return true;
    ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    const char* first = p;
    int64_t magnitude = 0;
    for (; p < end && is_digit(*p); ++p) {
        if (p - first == most_exponent_digits) return false;
        magnitude = magnitude * 10 + (*p - '0');
    }
    if (p == first) return false;
    exponent = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

bool scan_plain_number(const char* text, size_t length, ExtendedBits& value) {
    const char* p = text;
    const char* const end = text + length;
    while (p < end && is_blank(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    Mantissa m;
    int64_t exponent = 0;
    if (!read_mantissa(p, end, m) || !read_exponent(p, end, exponent)) return false;
    while (p < end && is_blank(*p)) ++p;
    if (p != end) return false;
    if (m.digits == 0) {
        value = assemble_extended(negative, 0, 0);
        return true;
    }
    return small_decimal_to_extended(m.d, m.scale + exponent, negative, value);
}

}  // namespace vkrt
