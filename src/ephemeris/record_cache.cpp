// The record cache: range check, the one connection of the data file, and
// the choice, read and bracket check of the record covering a date.
#include "ephemeris/record_cache.hpp"

#include "diagnostics/messages.hpp"
#include "diagnostics/report.hpp"
#include "ephemeris/number_type.hpp"
#include "ephemeris/record_choice.hpp"
#include "fileio/units.hpp"

namespace ephemeris {

double buf[record_values + 1] = {};
int32_t nrc = -1;
int32_t iop = 0;

namespace {

constexpr const char* source = "vorkane";
[[noreturn]] void stop(vkrt::Message text) {
    const std::string_view words = vkrt::message(text);
    vkrt::stop_with_text(words.data(), words.size(), false);
}

void check_range(const real& date) {
    if (outside_range(date)) stop(vkrt::Message::date_out_of_range);
}

void connect_once() {
    if (iop != 0) return;
    vkrt::open_unit({source, 29, data_unit}, data_file_name, vkrt::Access::direct, record_bytes);
    iop = 1;
}

// Every value is widened to an extended real once as it arrives, so that the
// floating-point flags this raises (denormal operand, invalid operation for
// a signalling NaN) stand from then on, whichever values are used later.
// The flags come from the load itself; the widened value is dropped from
// the register stack rather than stored.
void widen_all(const double* values) {
#if defined(__x86_64__) || defined(__i386__)
    if constexpr (!software_extended) {
        for (int i = 0; i < record_values; ++i)
            asm volatile("fldl %0\n\tfstp %%st(0)" : : "m"(values[i]));
        return;
    }
#endif
    for (int i = 0; i < record_values; ++i) softx::Real::widen(values[i]);
}

void read_into_buf(int32_t nr) {
    vkrt::read_record({source, 35, data_unit}, nr, &buf[1]);
    widen_all(&buf[1]);
}

}  // namespace

void hold_record_for(const long double& program_date) {
    const real& date = program_real(program_date);
    check_range(date);
    connect_once();
    const int32_t nr = record_number(date);
    if (nr == nrc) return;
    nrc = nr;
    read_into_buf(nr);
    if (!brackets(buf, date)) stop(vkrt::Message::record_not_bracketing);
}

}  // namespace ephemeris
