// The field grammar: sign, digits and exponent checked piece by piece, so
// that "1.-5" or "1.5+9999", which no run writes, are refused.
#include "vorkane-data/output_field.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vkdata {

namespace {

// Each field is exactly this many characters wide; a record holds one or three of them.
constexpr size_t field_width = 25;
constexpr size_t trailing_blanks_of_fixed_form = 4;
constexpr size_t significant_digits = 16;
// Exponents of the exponent form: small magnitudes have e <= 0, large ones
// e >= 17; beyond three digits the field is asterisks.
constexpr int first_large_exponent = 17;

// An empty view passes. The callers rule out an empty integer part before this check, and an empty
// decimal part can only pass with a 16-digit integer part.
bool all_digits(std::string_view s) {
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

long double read_value(const std::string& c_text) { return std::strtold(c_text.c_str(), nullptr); }

long double half_unit_at(int exponent) {
    return 0.5L * std::pow(10.0L, static_cast<long double>(exponent));
}

// Matches only the four exact words, and only for a field with no trailing blanks. Their value
// comes from strtold, and half_unit is 0 because there is no last digit.
bool special(std::string_view text, OutputField& out) {
    for (const char* word : {"Infinity", "+Infinity", "-Infinity", "NaN"}) {
        if (text == word) {
            out.value = std::strtold(word, nullptr);
            out.half_unit = 0;
            return true;
        }
    }
    return false;
}

// Integer part, then 16 - n decimals; zero has 15.
bool fixed_form(const std::string& sign, std::string_view integer, std::string_view decimals,
                OutputField& out) {
    // With integer "0", the field is either exactly 15 zeros (the zero) or 16 decimals with a
    // non-zero first digit. Otherwise the integer part may not start with '0', and the digits on
    // both sides must total 16. For example, "123." with 13 decimals passes, while "0123." or 14
    // decimals is refused.
    if (!all_digits(decimals)) return false;
    if (integer == "0") {
        const bool zero = decimals.size() == significant_digits - 1 &&
                          decimals.find_first_not_of('0') == std::string_view::npos;
        if (!zero && (decimals.size() != significant_digits || decimals[0] == '0')) return false;
    } else if (integer[0] == '0' || integer.size() + decimals.size() != significant_digits) {
        return false;
    }
    out.value = read_value(sign + std::string(integer) + "." + std::string(decimals));
    // For example, 13 decimals give 0.5 × 10^-13.
    out.half_unit = half_unit_at(-static_cast<int>(decimals.size()));
    return true;
}

// "0." and 16 digits, the first not zero, then the exponent part.
bool exponent_form(const std::string& sign, std::string_view integer, std::string_view rest,
                   OutputField& out) {
    // After "0.", the rest must be 16 digits plus four exponent characters: "E+dd", "E-dd", "+ddd"
    // or "-ddd".
    if (integer != "0" || rest.size() != significant_digits + 4) return false;
    const std::string_view digits = rest.substr(0, significant_digits);
    std::string_view exponent = rest.substr(significant_digits);
    if (!all_digits(digits) || digits[0] == '0') return false;
    const bool letter = exponent[0] == 'E';
    if (letter) exponent.remove_prefix(1);
    if (exponent[0] != '+' && exponent[0] != '-') return false;
    const std::string_view magnitude = exponent.substr(1);
    if (!all_digits(magnitude) || magnitude.size() != (letter ? 2u : 3u)) return false;
    if (!letter && magnitude[0] == '0') return false;  // below 100: the letter form
    int e = 0;
    std::from_chars(magnitude.data(), magnitude.data() + magnitude.size(),
                    e);  // digits only, checked
    if (exponent[0] == '-') e = -e;
    // "E-00" is refused, while "E+00" passes.
    if (e == 0 && exponent[0] == '-') return false;
    if (e > 0 && e < first_large_exponent) return false;  // written in fixed form
    out.value = read_value(sign + "0." + std::string(digits) + "E" + std::to_string(e));
    // The last digit is worth 10^(e-16). For example, 0.1234567890123456E+17 has a last-digit unit
    // of 10 and a half unit of 5.
    out.half_unit = half_unit_at(e - static_cast<int>(significant_digits));
    return true;
}

}  // namespace

bool parse_output_field(std::string_view field, OutputField& out) {
    if (field.size() != field_width) return false;
    // A field of 25 asterisks keeps its asterisks as text and reads as NaN.
    if (field.find_first_not_of('*') == std::string_view::npos) {
        out.text = std::string(field);
        out.value = std::numeric_limits<long double>::quiet_NaN();
        out.half_unit = 0;
        return true;
    }
    const size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    const size_t end = field.find_last_not_of(' ') + 1;
    const std::string_view text = field.substr(first, end - first);
    const size_t trailing = field_width - end;
    // A blank between the first and last non-blank characters refuses the field.
    if (text.find(' ') != std::string_view::npos) return false;
    out.text = std::string(text);
    if (trailing == 0 && special(text, out)) return true;
    std::string_view number = text;
    std::string sign;
    if (number[0] == '+' || number[0] == '-') {
        sign = std::string(1, number[0]);
        number.remove_prefix(1);
    }
    const size_t point = number.find('.');
    // A point is required, with at least one digit before it, so ".5" and "+.5" are refused.
    if (point == std::string_view::npos || point == 0) return false;
    const std::string_view integer = number.substr(0, point);
    if (!all_digits(integer)) return false;
    const std::string_view rest = number.substr(point + 1);
    // The count of trailing blanks picks the form: four means fixed form, none means exponent form
    // (or a special word, checked above), and any other count is refused.
    if (trailing == trailing_blanks_of_fixed_form) return fixed_form(sign, integer, rest, out);
    if (trailing == 0) return exponent_form(sign, integer, rest, out);
    return false;
}

}  // namespace vkdata
