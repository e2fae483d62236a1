// The csv and json forms of vorkane-batch read back, by exact big-integer
// arithmetic independent of the program's editor, to the raw form's 10-byte
// values (which the raw test ties to the text form); bodies, units and the
// layout of each form; the same bytes on any number of threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/de_excerpt.hpp"
#include "support/exact_rational.hpp"
#include "support/record_file.hpp"
#include "support/run_program.hpp"
#include "support/scratch_dir.hpp"

namespace batch_formats_test {

using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::ScratchDir;

const std::string data_name = "15502650.440";
const char* const names[] = {"mercury", "venus",  "earth",   "mars",  "jupiter",
                             "saturn",  "uranus", "neptune", "pluto", "moon"};
// The program's au in km: biased exponent 0x401A, significand 0x8EAAEAEB33333333.
const long double au_km = std::ldexp(static_cast<long double>(0x8EAAEAEB33333333ull), -36);

RunResult run_batch(const std::string& dir, const std::vector<std::string>& arguments) {
    RunOptions options;
    options.arguments = arguments;
    return testing_support::run_program(testing_support::batch_binary(), dir, options);
}

// Record 5137 with random coefficients of ephemeris size, the others absent.
void write_random_data_file(const ScratchDir& dir) {
    testing_support::RecordFile file(dir.file(data_name));
    std::mt19937_64 random(31);
    std::uniform_real_distribution<double> coefficient(-1e9, 1e9);
    testing_support::Record record = testing_support::grid_record(5137);
    for (int i = 2; i < 1138; ++i) record[i] = coefficient(random);
    file.put(5137, record);
}

std::vector<long double> raw_values(const std::string& bytes) {
    std::vector<long double> values(bytes.size() / 10, 0.0L);
    for (size_t i = 0; i < values.size(); ++i) std::memcpy(&values[i], bytes.data() + 10 * i, 10);
    return values;
}

// Empty when the decimal `text` ("-1.5e-03", "2451545.25") reads back to
// exactly `want`: same sign, and `want` the extended real nearest to it.
std::string reads_back_to(const std::string& text, long double want) {
    size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) at = 1;
    std::string digits;
    int exp10 = 0;
    bool after_point = false;
    for (; at < text.size() && text[at] != 'e'; ++at) {
        if (text[at] == '.') {
            after_point = true;
        } else {
            digits += text[at];
            if (after_point) --exp10;
        }
    }
    if (at < text.size()) exp10 += std::stoi(text.substr(at + 1));
    if (negative != std::signbit(want)) return text + ": wrong sign";
    const std::string wrong = testing_support::check_nearest(digits, exp10, std::fabs(want));
    return wrong.empty() ? "" : text + ": " + wrong;
}

std::vector<std::string> split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, at)) parts.push_back(part);
    return parts;
}

// The numbers of a json line in their order: the tokens after ':', '[' or
// ',' that are not names.
std::vector<std::string> json_numbers(const std::string& line) {
    std::vector<std::string> numbers;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != ':' && line[i] != '[' && line[i] != ',') continue;
        const size_t end = line.find_first_of(",]}", i + 1);
        if (line[i + 1] != '"' && line[i + 1] != '[')
            numbers.push_back(line.substr(i + 1, end - i - 1));
    }
    return numbers;
}

// Every number of the csv and json forms of `dates` against the raw form,
// for all bodies and the units given.
void expect_forms_read_back(const ScratchDir& dir, const std::string& units) {
    const RunResult raw = run_batch(dir.path(), {"--format", "raw", "--units", units, "dates"});
    const RunResult csv = run_batch(dir.path(), {"--format", "csv", "--units", units, "dates"});
    const RunResult json = run_batch(dir.path(), {"--format", "json", "--units", units, "dates"});
    ASSERT_EQ(raw.out.size() % 670, 0u);
    const std::vector<long double> values = raw_values(raw.out);
    const size_t dates = values.size() / 67;
    EXPECT_EQ(csv.err, raw.err);
    EXPECT_EQ(json.err, raw.err);
    EXPECT_EQ(csv.exit_status, raw.exit_status);

    const std::vector<std::string> rows = split(csv.out, '\n');
    ASSERT_EQ(rows.size(), 1 + 10 * dates);
    EXPECT_EQ(rows[0], "jd,body,x,y,z,vx,vy,vz");
    const std::vector<std::string> objects = split(json.out, '\n');
    ASSERT_EQ(objects.size(), dates);
    for (size_t k = 0; k < dates; ++k) {
        const long double* v = &values[67 * k];
        const std::vector<std::string> numbers = json_numbers(objects[k]);
        ASSERT_EQ(numbers.size(), 61u) << objects[k];
        EXPECT_EQ(reads_back_to(numbers[0], v[0]), "");
        for (int b = 0; b < 10; ++b) {
            const std::vector<std::string> cells = split(rows[1 + 10 * k + b], ',');
            ASSERT_EQ(cells.size(), 8u);
            EXPECT_EQ(reads_back_to(cells[0], v[0]), "");
            EXPECT_EQ(cells[1], names[b]);
            EXPECT_NE(objects[k].find(std::string("\"") + names[b] + "\":["), std::string::npos);
            for (int i = 0; i < 6; ++i) {
                EXPECT_EQ(reads_back_to(cells[2 + i], v[1 + 6 * b + i]), "") << k << " " << b;
                EXPECT_EQ(reads_back_to(numbers[1 + 6 * b + i], v[1 + 6 * b + i]), "")
                    << k << " " << b;
            }
        }
    }
}

TEST(BatchFormats, CsvAndJsonNumbersReadBackToTheRawValues) {
    ScratchDir dir;
    write_random_data_file(dir);
    std::mt19937_64 random(32);
    std::string lines = "2451536.5\n2451545.0\nnot a date\n2451567.999999999\n";
    for (int i = 0; i < 20; ++i) {
        std::ostringstream date;
        date.precision(17);
        date << 2451536.5 + 32.0 * std::ldexp(static_cast<double>(random() >> 11), -53) << "\n";
        lines += date.str();
    }
    dir.write("dates", lines);
    expect_forms_read_back(dir, "au");
    expect_forms_read_back(dir, "km");
}

TEST(BatchFormats, CsvAndJsonReadBackOnTheExcerpts) {
    ScratchDir dir;
    if (!testing_support::write_data_file_from_excerpts(dir.file(data_name)))
        GTEST_SKIP() << "shared DE440 data not present";
    dir.write("dates", "2451545.0\n2451620.25\n2454250.75\n2454300.125\n");
    expect_forms_read_back(dir, "au");
}

// Bodies in the order asked, km as the au value times the au rounded once,
// raw's layout with and without --bodies.
TEST(BatchFormats, BodiesAndUnits) {
    ScratchDir dir;
    write_random_data_file(dir);
    dir.write("dates", "2451545.0\n2451550.5\n");
    const std::vector<long double> all =
        raw_values(run_batch(dir.path(), {"--format", "raw", "dates"}).out);
    const RunResult chosen = run_batch(
        dir.path(), {"--format", "raw", "--bodies", "Moon,EARTH", "--units", "km", "dates"});
    EXPECT_EQ(chosen.exit_status, 0);
    const std::vector<long double> km = raw_values(chosen.out);
    ASSERT_EQ(km.size(), 2u * 13);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(std::memcmp(&km[13 * k], &all[67 * k], 10), 0);
        for (int i = 0; i < 6; ++i) {
            const long double moon = all[67 * k + 1 + 54 + i] * au_km;
            const long double earth = all[67 * k + 1 + 12 + i] * au_km;
            EXPECT_EQ(std::memcmp(&km[13 * k + 1 + i], &moon, 10), 0) << i;
            EXPECT_EQ(std::memcmp(&km[13 * k + 7 + i], &earth, 10), 0) << i;
        }
    }
    const RunResult csv =
        run_batch(dir.path(), {"--format", "csv", "--bodies", "mars,venus", "dates"});
    const std::vector<std::string> rows = split(csv.out, '\n');
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].substr(0, 28), "2451545.00000000000000,mars,");
    EXPECT_EQ(rows[2].substr(0, 29), "2451545.00000000000000,venus,");
    EXPECT_EQ(rows[4].substr(0, 29), "2451550.50000000000000,venus,");

    const struct {
        std::vector<std::string> arguments;
        std::string complaint;
    } wrong[] = {
        {{"--format", "csv", "--bodies", "earth,sun"},
         "unknown body 'sun' (mercury, venus, earth, mars, jupiter, saturn, uranus, neptune, "
         "pluto, moon)"},
        {{"--format", "csv", "--bodies", "earth,,mars"},
         "unknown body '' (mercury, venus, earth, mars, jupiter, saturn, uranus, neptune, pluto, "
         "moon)"},
        {{"--format", "json", "--bodies", "earth,Earth"},
         "body named twice 'Earth' (mercury, venus, earth, mars, jupiter, saturn, uranus, neptune, "
         "pluto, moon)"},
        {{"--format", "csv", "--units", "m"}, "unknown units 'm' (au, km)"},
        {{"--format", "xml"}, "unknown format 'xml' (text, csv, json, raw)"},
        {{"--units", "km"},
         "--bodies and --units apply to csv, json and raw; text is the program's"},
        {{"--format", "raw", "--units", "km", "--units", "au"}, "option --units given twice"},
    };
    for (const auto& w : wrong) {
        std::vector<std::string> arguments = w.arguments;
        arguments.push_back("dates");
        const RunResult result = run_batch(dir.path(), arguments);
        EXPECT_EQ(result.exit_status, 2);
        const std::string first = "vorkane-batch: " + w.complaint + "\nusage: vorkane-batch ";
        EXPECT_EQ(result.err.substr(0, first.size()), first);
        EXPECT_EQ(result.out, "");
    }
}

// -j N writes what -j 1 writes, byte for byte, on standard output and
// standard error, with bad lines and failing dates mixed in at chunk edges,
// in every format and for a range; the status is the same.
TEST(BatchThreads, EveryThreadCountWritesWhatOneThreadWrites) {
    ScratchDir dir;
    testing_support::RecordFile file(dir.file("15502650.440"));
    std::mt19937_64 random(33);
    std::uniform_real_distribution<double> coefficient(-1e9, 1e9);
    for (const int n : {5137, 5138}) {
        testing_support::Record record = testing_support::grid_record(n);
        for (int i = 2; i < 1138; ++i) record[i] = coefficient(random);
        file.put(n, record);
    }
    std::string lines;
    for (int i = 0; i < 3000; ++i) {
        std::ostringstream date;
        date.precision(17);
        date << 2451536.5 + 64.0 * std::ldexp(static_cast<double>(random() >> 11), -53) << "\n";
        lines += date.str();
        if (i % 511 == 0) lines += "bad\n\n2451700.5\n2000-02-30\n";
        if (i % 700 == 3) lines += "2000-01-01T06:00:00.25\n";
    }
    lines += "2451545.0";  // no line feed at the end
    dir.write("dates", lines);
    for (const char* format : {"text", "raw", "csv", "json"}) {
        const RunResult one = run_batch(dir.path(), {"-j", "1", "--format", format, "dates"});
        EXPECT_EQ(one.exit_status, 1);
        EXPECT_NE(one.err, "");
        for (const char* threads : {"2", "3", "8"}) {
            const RunResult many =
                run_batch(dir.path(), {"-j", threads, "--format", format, "dates"});
            EXPECT_EQ(many.exit_status, one.exit_status) << format << " -j " << threads;
            EXPECT_TRUE(many.out == one.out) << format << " -j " << threads;
            EXPECT_EQ(many.err, one.err) << format << " -j " << threads;
        }
    }
    const std::vector<std::string> range = {"--format", "csv",     "--from", "2451536.5",
                                            "--to",     "2451610", "--step", "0.0625"};
    std::vector<std::string> one_thread = range, two_threads = range;
    one_thread.insert(one_thread.end(), {"-j", "1"});
    two_threads.insert(two_threads.end(), {"-j", "2"});
    const RunResult one = run_batch(dir.path(), one_thread);
    const RunResult two = run_batch(dir.path(), two_threads);
    EXPECT_EQ(one.exit_status, 1);  // records past 5138 are missing
    EXPECT_TRUE(two.out == one.out);
    EXPECT_EQ(two.err, one.err);
    for (const char* wrong : {"0", "x", "257", ""}) {
        const RunResult result = run_batch(dir.path(), {"-j", wrong, "dates"});
        EXPECT_EQ(result.exit_status, 2);
        EXPECT_EQ(
            result.err.rfind(
                std::string("vorkane-batch: bad thread count '") + wrong + "' (1 to 256)\n", 0),
            0u);
    }
}

// Enough chunks of lines that the threads' chunks are written and filled
// again many times: bad lines and failing dates at chunk edges in some
// chunks and none in the next leave nothing behind in the chunks that
// follow; lines longer than the input's buffer, which the calling thread
// reads, and lines for the scanner or the calendar, which the threads read,
// fall among them; every failure is reported once, in order, as one thread
// does.
TEST(BatchThreads, ChunksFilledAgainKeepNothingOfTheirLastDates) {
    ScratchDir dir;
    testing_support::RecordFile file(dir.file(data_name));
    testing_support::Record record = testing_support::grid_record(5137);
    std::mt19937_64 random(34);
    std::uniform_real_distribution<double> coefficient(-1e9, 1e9);
    for (int i = 2; i < 1138; ++i) record[i] = coefficient(random);
    file.put(5137, record);
    constexpr int chunk = 512;  // the dates of a chunk, bad ones included
    constexpr int chunks = 40;
    std::string lines;
    int failures = 0;
    for (int i = 0; i < chunks * chunk; ++i) {
        const int at = i % chunk;
        const bool edge = at == 0 || at == 1 || at == chunk - 1;
        if (edge && (i / chunk) % 3 == 0) {
            lines += i % 2 == 0 ? "bad\n" : "2451700.5\n";  // a scan, or the record, fails
            ++failures;
        } else if (i % 997 == 500) {
            lines += std::string(70000, ' ') + "2451540.25\n";  // past the 64 KiB buffer
        } else if (i % 1009 == 3) {
            lines += "2000-01-01T06:00:00.25\n";
        } else if (i % 1013 == 7) {
            lines += "3*2451540.5 / and more\n";
        } else {
            lines += std::to_string(2451536.5 + 0.001 * (i % 30000)) + "\n";
        }
        if (at == chunk - 1) lines += " \r\n";  // a blank line is no date
    }
    dir.write("dates", lines);
    const RunResult one = run_batch(dir.path(), {"-j", "1", "--format", "raw", "dates"});
    EXPECT_EQ(one.exit_status, 1);
    EXPECT_EQ(one.out.size(), static_cast<size_t>(chunks * chunk - failures) * 670);
    EXPECT_EQ(static_cast<int>(std::count(one.err.begin(), one.err.end(), '\n')), failures);
    for (const char* threads : {"2", "3"}) {
        const RunResult many = run_batch(dir.path(), {"-j", threads, "--format", "raw", "dates"});
        EXPECT_EQ(many.exit_status, one.exit_status) << threads;
        EXPECT_TRUE(many.out == one.out) << threads;
        EXPECT_EQ(many.err, one.err) << threads;
    }
}

}  // namespace batch_formats_test
