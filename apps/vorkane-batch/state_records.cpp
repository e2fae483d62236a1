// The output records of a date, by the program's own output editor.
#include "state_records.hpp"

#include <cstring>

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

// The x87 holds an extended real in memory as exactly these ten bytes.
void write_raw_value(const long double& x, char* to) {
    std::memcpy(to, &x, vkrt::extended::value_bytes);
}

char* grow(std::string& out, size_t values) {
    const size_t at = out.size();
    out.resize(at + values * vkrt::extended::value_bytes);
    return &out[at];
}

// Each value is copied with the six bytes that follow it in memory, which
// the next value overwrites (and the last value's are cut off): one 16-byte
// copy a value instead of an 8-byte and a 2-byte one.
static_assert(sizeof(long double) >= 16);
constexpr size_t copy_bytes = 16;

void append_raw_state(const long double& date, const long double* state, std::string& out) {
    const size_t at = out.size();
    out.resize(at + raw_bytes_per_date + copy_bytes - vkrt::extended::value_bytes);
    char* to = &out[at];
    std::memcpy(to, &date, copy_bytes);
    for (size_t i = 0; i < 66; ++i) std::memcpy(to + 10 * (i + 1), &state[i], copy_bytes);
    out.resize(at + raw_bytes_per_date);
}

}  // namespace batch
