// The output of a date in each format.
#include "output_form.hpp"

#include <cstring>
#include <iterator>
#include <string_view>

#include "bodies.hpp"
#include "ephemeris/constants.hpp"
#include "exact_number.hpp"
#include "platform/extended_real.hpp"
#include "state_records.hpp"

namespace batch {

namespace {

// The six values of a body in the units asked: kilometres are the value
// times the program's au, one rounding in the extended format (the slots'
// number type, the software format where the processor has no x87 unit).
void body_values(const OutputForm& form, const long double* state, int body,
                 long double (&values)[6]) {
    using vkrt::program_real, vkrt::real;
    static constexpr real au = vkrt::number<real>(ephemeris::au);
    for (int i = 0; i < 6; ++i) {
        values[i] = state[6 * body + i];
        if (form.units == Units::km)
            program_real(values[i]) = program_real(state[6 * body + i]) * au;
    }
}

// A row, made whole before it is appended; `date` is the date's text and a
// comma.
void append_csv(const OutputForm& form, std::string_view date, const long double* state, int body,
                std::string& out) {
    long double values[6];
    body_values(form, state, body, values);
    char row[64 + 6 * (1 + longest_number) + 1];
    char* to = row;
    std::memcpy(to, date.data(), date.size());
    to += date.size();
    const size_t name = std::strlen(body_names[body]);
    std::memcpy(to, body_names[body], name);
    to += name;
    for (const long double x : values) {
        *to++ = ',';
        to = put_scientific(x, to);
    }
    *to++ = '\n';
    out.append(row, static_cast<size_t>(to - row));
}

// JSON has no infinities or NaNs: they are written null.
void append_json_body(const OutputForm& form, const long double* state, int body,
                      std::string& out) {
    long double values[6];
    body_values(form, state, body, values);
    out += ",\"";
    out += body_names[body];
    out += "\":[";
    for (int i = 0; i < 6; ++i) {
        if (i > 0) out += ',';
        append_scientific(values[i], out, "null");
    }
    out += ']';
}

// Raw's bodies when none are asked: the ten and the Sun's six zeros, the
// state's 66 slots.
constexpr int raw_bodies[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

void append_raw(const OutputForm& form, const long double& date, const long double* state,
                std::string& out) {
    if (!form.bodies_given && form.units == Units::au) {
        append_raw_state(date, state, out);
        return;
    }
    const size_t bodies = form.bodies_given ? form.bodies.size() : std::size(raw_bodies);
    char* to = grow(out, 1 + 6 * bodies);
    write_raw_value(date, to);
    to += 10;
    const auto each_body = [&](int body) {
        long double values[6];
        body_values(form, state, body, values);
        for (const long double x : values) {
            write_raw_value(x, to);
            to += 10;
        }
    };
    if (form.bodies_given) {
        for (const int body : form.bodies) each_body(body);
    } else {
        for (const int body : raw_bodies) each_body(body);
    }
}

}  // namespace

std::string output_header(const OutputForm& form) {
    return form.format == Format::csv ? "jd,body,x,y,z,vx,vy,vz\n" : "";
}

void append_date_output(const OutputForm& form, const long double& date, const long double* state,
                        std::string& out) {
    switch (form.format) {
    case Format::text: append_state_records(date, state, out); return;
    case Format::raw: append_raw(form, date, state, out); return;
    case Format::csv: {
        char date_text[longest_number + 1];
        char* end = put_positional(date, date_text);
        *end++ = ',';
        const std::string_view date_field(date_text, static_cast<size_t>(end - date_text));
        for (const int body : form.bodies) append_csv(form, date_field, state, body, out);
        return;
    }
    case Format::json:
        out += "{\"jd\":";
        append_positional(date, out, "null");
        for (const int body : form.bodies) append_json_body(form, state, body, out);
        out += "}\n";
        return;
    }
}

}  // namespace batch
