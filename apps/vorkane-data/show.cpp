// Reading output files back and printing them as tables.
#include "vorkane-data/show.hpp"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "vorkane-data/calendar.hpp"
#include "vorkane-data/data_error.hpp"
#include "vorkane-data/data_layout.hpp"
#include "vorkane-data/file_io.hpp"
#include "vorkane-data/output_file.hpp"

namespace vkdata {

namespace {

constexpr long double seconds_per_day = 86400.0L;
constexpr int64_t input_probe_bytes = 4096;

constexpr const char* shown_bodies[10] = {"Mercury", "Venus",  "Earth",   "Mars",  "Jupiter",
                                          "Saturn",  "Uranus", "Neptune", "Pluto", "Moon"};

long double length(const OutputField* v) {
    return std::sqrt(v[0].value * v[0].value + v[1].value * v[1].value + v[2].value * v[2].value);
}

// A coordinate as the file writes it, its sign in a column of its own.
void print_coordinates(std::FILE* out, const OutputField* v) {
    for (int i = 0; i < 3; ++i) {
        const char* text = v[i].text.c_str();
        const char sign = *text == '-' || *text == '+' ? *text++ : ' ';
        std::fprintf(out, "%c%-24s", sign, text);
    }
}

void print_date(std::FILE* out, const OutputField& date) {
    std::fprintf(out, "date: JD %s TDB", date.text.c_str());
    if (date.value >= first_date && date.value <= last_date) {
        char text[32];
        calendar_text(static_cast<double>(date.value), text);
        std::fprintf(out, " = %s TDB", text);
    }
    std::fprintf(out, "\n");
}

void print_table(std::FILE* out, const std::vector<OutputField>& fields) {
    print_date(out, fields[0]);
    std::fprintf(out, "\n%-9s%-25s%-25s%-25s%16s\n%-9s%-25s%-25s%-25s%16s\n", "body", "x (au)",
                 "y (au)", "z (au)", "distance (au)", "", "x' (au/day)", "y' (au/day)",
                 "z' (au/day)", "speed (km/s)");
    for (int body = 0; body < 10; ++body) {
        const OutputField* position = &fields[1 + 6 * body];
        const OutputField* velocity = position + 3;
        std::fprintf(out, "%-9s", shown_bodies[body]);
        print_coordinates(out, position);
        std::fprintf(out, " %15.10Lf\n%-9s", length(position), "");
        print_coordinates(out, velocity);
        std::fprintf(out, " %15.6Lf\n", length(velocity) * km_per_au / seconds_per_day);
    }
}

// Whether the written date stands for `date`: within half a unit of its
// last digit (a little more, for the reading of the text).
bool written_as(const OutputField& written, long double date) {
    return std::fabs(written.value - date) <= written.half_unit * 1.001L;
}

std::string jd_text(long double date) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9Lf", date);
    return text;
}

// The first number of a vorkane.in in its plain forms (a decimal number,
// with an exponent letter E, D or Q); false for anything else, which the
// comparison then leaves alone.
bool first_input_number(const std::string& path, long double& value) {
    std::string head;
    try {
        head = InputFile(path).read_at(0, input_probe_bytes);
    } catch (const DataError&) {
        return false;
    }
    const size_t first = head.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return false;
    std::string word = head.substr(first, head.find_first_of(" \t\r\n,;/", first) - first);
    for (char& c : word) {
        if (c == 'd' || c == 'D' || c == 'q' || c == 'Q') c = 'E';
    }
    if (word.find_first_not_of("0123456789.+-Ee") != std::string::npos) return false;
    char* end = nullptr;
    value = std::strtold(word.c_str(), &end);
    return end == word.c_str() + word.size() && std::isfinite(value);
}

std::string directory_of(const std::string& file) {
    const size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? "" : file.substr(0, slash + 1);
}

bool named_vorkane_out(const std::string& file) {
    const size_t slash = file.find_last_of('/');
    return file.substr(slash == std::string::npos ? 0 : slash + 1) == "vorkane.out";
}

// The program leaves an earlier vorkane.out in place when a run stops or
// fails: a table of it must not pass for the date asked for now.
void warn_when_earlier(const std::string& file, const OutputField& date, std::FILE* warnings) {
    const std::string input = directory_of(file) + "vorkane.in";
    long double asked;
    if (!first_input_number(input, asked) || written_as(date, asked)) return;
    std::fprintf(warnings,
                 "vorkane-data: warning: %s holds JD %s, not JD %s as %s asks: it is an earlier "
                 "output (the program has not run since, or its last run stopped or failed and "
                 "left the file as it was; its standard error says why)\n",
                 file.c_str(), date.text.c_str(), jd_text(asked).c_str(), input.c_str());
}

std::string dates_held(const std::vector<OutputField>& dates) {
    if (dates.size() == 1) return "it holds JD " + dates[0].text;
    return "it holds " + std::to_string(dates.size()) + " dates, JD " + dates.front().text +
           " to JD " + dates.back().text;
}

}  // namespace

void show_output_file(const std::string& file, const std::optional<long double>& date,
                      std::FILE* out, std::FILE* warnings) {
    const OutputFile output(file);
    // Every block is checked before anything is written.
    std::vector<OutputField> dates;
    std::vector<int64_t> shown;
    for (int64_t b = 0; b < output.blocks(); ++b) {
        dates.push_back(output.block(b)[0]);
        if (!date || written_as(dates.back(), *date)) shown.push_back(b);
    }
    if (shown.empty()) {
        throw DataError(file + ": no output for JD " + jd_text(*date) + ": " + dates_held(dates));
    }
    if (!date && dates.size() == 1 && named_vorkane_out(file))
        warn_when_earlier(file, dates[0], warnings);
    std::fprintf(out, "%s: positions and velocities relative to the Sun, ephemeris axes\n",
                 file.c_str());
    for (size_t i = 0; i < shown.size(); ++i) {
        if (i > 0) std::fprintf(out, "\n");
        print_table(out, output.block(shown[i]));
    }
}

}  // namespace vkdata
