// How each date's state is written: the format, the bodies and the units.
#pragma once

#include <string>
#include <vector>

namespace batch {

// text: the program's 21 records; csv: a row per date and body; json: an
// object per date and line; raw: 10-byte extended reals.
enum class Format { text, csv, json, raw };

// au: au and au/day, as the state holds them; km: km and km/day, each the
// state's value times the program's au, rounded once.
enum class Units { au, km };

struct OutputForm {
    Format format = Format::text;
    std::vector<int> bodies{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};  // in the order asked
    bool bodies_given = false;
    Units units = Units::au;
};

// What stands before the first date: csv's header row, nothing otherwise.
std::string output_header(const OutputForm& form);

// Appends the output of one date and its state[0..65].
void append_date_output(const OutputForm& form, const long double& date, const long double* state,
                        std::string& out);

}  // namespace batch
