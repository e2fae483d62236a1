// The output records of a date, by the program's own output editor.
#include "state_records.hpp"

#include "textio/extended_format.hpp"
#include "textio/format_write.hpp"

namespace batch {

namespace {

void append(void* context, const char* bytes, size_t n) {
    static_cast<std::string*>(context)->append(bytes, n);
}

// The program's start-up settings give sign_zero 1 and an allow_std with the
// bits that put a zero in fixed form; "+" is never written.
constexpr vkrt::EditSettings program_settings{false, true, true};

}  // namespace

void append_state_records(const long double& date, const long double* state, std::string& out) {
    const vkrt::ByteSink sink{append, &out};
    vkrt::write_records("(g25.16)", &date, 1, program_settings, sink);
    vkrt::write_records("(3g25.16)", state, 60, program_settings, sink);
}

void append_raw_value(const long double& x, std::string& out) {
    const vkrt::ExtendedBits bits = vkrt::load_extended(x);
    char bytes[vkrt::extended::value_bytes];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>(bits.significand >> (8 * i));
    bytes[8] = static_cast<char>(bits.sign_exponent & 0xff);
    bytes[9] = static_cast<char>(bits.sign_exponent >> 8);
    out.append(bytes, sizeof bytes);
}

void append_raw_state(const long double& date, const long double* state, std::string& out) {
    append_raw_value(date, out);
    for (int i = 0; i < 66; ++i) append_raw_value(state[i], out);
}

}  // namespace batch
