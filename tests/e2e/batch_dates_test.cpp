// Calendar dates and date ranges of vorkane-batch against Julian dates
// derived by hand: the Gregorian leap-year rules (2000 and 1600 leap, 1900
// and 2100 not), the calendar carried back before 1582 October 15, times
// of day rounded once to the nearest extended real, and ranges whose every
// date is computed from its index.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/record_file.hpp"
#include "support/run_program.hpp"
#include "support/scratch_dir.hpp"

namespace batch_dates_test {

using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::ScratchDir;

RunResult run_batch(const std::string& dir, const std::vector<std::string>& arguments) {
    RunOptions options;
    options.arguments = arguments;
    return testing_support::run_program(testing_support::batch_binary(), dir, options);
}

// A data file whose records (zero coefficients) cover every date asked.
void write_data_file(const ScratchDir& dir) {
    testing_support::RecordFile file(dir.file("15502650.440"));
    for (const int n : {374, 375, 573, 3997, 5137, 5138, 5139, 5140, 5141, 5150, 5184, 6280})
        file.put(n, testing_support::grid_record(n));
}

// The dates of a raw output of the Earth alone (7 values per date).
std::vector<long double> raw_dates(const std::string& out) {
    std::vector<long double> dates;
    for (size_t at = 0; at + 70 <= out.size(); at += 70) {
        long double d = 0;
        std::memcpy(&d, out.data() + at, 10);
        dates.push_back(d);
    }
    return dates;
}

std::vector<long double> dates_of(const ScratchDir& dir, std::vector<std::string> arguments,
                                  RunResult& run) {
    for (const char* a : {"--format", "raw", "--bodies", "earth"}) arguments.push_back(a);
    run = run_batch(dir.path(), arguments);
    return raw_dates(run.out);
}

TEST(BatchDates, CalendarDatesAreTheirJulianDates) {
    ScratchDir dir;
    write_data_file(dir);
    const struct {
        const char* text;
        long double jd;
    } days[] = {
        {"2000-01-01", 2451544.5L},           // J2000.0 is 2000-01-01T12:00:00, JD 2451545
        {"2000-01-01T12:00:00", 2451545.0L},  //
        {"2000-01-01T18:00", 2451545.25L},    //
        {"2000-02-29", 2451603.5L},           // 2000: leap, divisible by 400
        {"2000-03-01", 2451604.5L},           //
        {"2004-02-29", 2453064.5L},           // 2004: leap
        {"2001-03-01", 2451969.5L},           // 2000 + 366 + 59 days
        {"1900-02-28", 2415078.5L},           // 1900: not leap
        {"1900-03-01", 2415079.5L},           //
        {"2100-02-28", 2488127.5L},           // 2100: not leap
        {"2100-03-01", 2488128.5L},           //
        {"1600-02-29", 2305506.5L},           // 1600: leap
        {"1600-03-01", 2305507.5L},           //
        {"1582-10-15", 2299160.5L},           // the first Gregorian day
        {"1582-10-04", 2299149.5L},  // eleven days before, not the Julian calendar's next day
    };
    std::string lines;
    for (const auto& d : days) lines += std::string(d.text) + "\n";
    lines +=
        "2000-02-30\n 1900-02-29 "
        "\n2100-02-29\n2000-01-01T24:00:00\n2000-01-01T12:60\n2000-01-01X\n";
    dir.write("dates", lines);
    RunResult run;
    const std::vector<long double> got = dates_of(dir, {"dates"}, run);
    ASSERT_EQ(got.size(), std::size(days));
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], days[i].jd) << days[i].text;
    const std::string form =
        " (YYYY-MM-DD[Thh:mm[:ss[.fffffffff]]], proleptic Gregorian calendar, TDB)\n";
    EXPECT_EQ(run.err, "vorkane-batch: line 16: bad calendar date '2000-02-30'" + form +
                           "vorkane-batch: line 17: bad calendar date '1900-02-29'" + form +
                           "vorkane-batch: line 18: bad calendar date '2100-02-29'" + form +
                           "vorkane-batch: line 19: bad calendar date '2000-01-01T24:00:00'" +
                           form + "vorkane-batch: line 20: bad calendar date '2000-01-01T12:60'" +
                           form +
                           "vorkane-batch: line 21: Bad real number in item 1 of list input\n");
    EXPECT_EQ(run.exit_status, 1);
}

// The Julian date of 2000-01-01 plus `seconds` (a decimal of `digits`
// places, as an integer), checked to be the extended real nearest to the
// exact (2451544.5 * 86400 * 10^digits + seconds) / (86400 * 10^digits),
// ties to even, in exact integer arithmetic.
std::string nearest_to_seconds(long double jd, uint64_t seconds, int digits) {
    int exponent = 0;
    const long double fraction = std::frexp(jd, &exponent);
    const auto m = static_cast<uint64_t>(std::ldexp(fraction, 64));  // jd = m * 2^(exponent - 64)
    const int twos = 64 - exponent;                                  // 42 for dates of this era
    using u128 = unsigned __int128;
    u128 scale = 1;
    for (int i = 0; i < digits; ++i) scale *= 10;
    const u128 denominator = 86400 * scale;
    const u128 numerator = (static_cast<u128>(2451544) * 86400 + 43200) * scale + seconds;
    // |m - numerator * 2^twos / denominator| <= 1/2, as integers times 2 * denominator.
    const u128 a = 2 * static_cast<u128>(m) * denominator;
    const u128 b = 2 * (numerator << twos);
    const u128 gap = a > b ? a - b : b - a;
    if (gap > denominator) return "not the nearest";
    if (gap == denominator && (m & 1) != 0) return "a tie not rounded to even";
    return "";
}

TEST(BatchDates, TimesOfDayRoundOnceToTheNearest) {
    ScratchDir dir;
    write_data_file(dir);
    const struct {
        const char* text;
        uint64_t seconds;  // since 2000-01-01T00:00:00, times 10^digits
        int digits;
    } times[] = {
        {"2000-01-01T00:00:01", 1, 0},
        {"2000-01-01T12:00:00.5", 432005, 1},
        {"2000-01-01T00:00:00.1", 1, 1},
        {"2000-01-01T23:59:59.999999999", 86399999999999, 9},
        {"2000-01-01T07:13:31.123456789", 26011123456789, 9},
        {"2000-01-01T00:00:00.000000001", 1, 9},
    };
    std::string lines;
    for (const auto& t : times) lines += std::string(t.text) + "\n";
    dir.write("dates", lines);
    RunResult run;
    const std::vector<long double> got = dates_of(dir, {"dates"}, run);
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(got.size(), std::size(times));
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(nearest_to_seconds(got[i], times[i].seconds, times[i].digits), "")
            << times[i].text;
}

TEST(BatchDates, RangesComputeEachDateFromItsIndex) {
    ScratchDir dir;
    write_data_file(dir);
    RunResult run;
    // A calendar range over a leap day, `to` included.
    EXPECT_EQ(
        dates_of(dir, {"--from", "2000-02-27", "--to", "2000-03-02", "--step", "1"}, run),
        (std::vector<long double>{2451601.5L, 2451602.5L, 2451603.5L, 2451604.5L, 2451605.5L}));
    // Backwards, with a `to` that no step lands on.
    EXPECT_EQ(dates_of(dir, {"--from", "2451546", "--to", "2451545.1", "--step", "-0.25"}, run),
              (std::vector<long double>{2451546.0L, 2451545.75L, 2451545.5L, 2451545.25L}));
    // 0.1 is inexact; 1000 * 0.1 rounds to exactly 100, so date 1000 is
    // exactly 2451645 and `to` is reached, where 1000 additions of 0.1
    // would have drifted from it.
    const std::vector<long double> tenths =
        dates_of(dir, {"--from", "2451545", "--to", "2451645", "--step", "0.1"}, run);
    ASSERT_EQ(tenths.size(), 1001u);
    EXPECT_EQ(tenths[1000], 2451645.0L);
    EXPECT_EQ(tenths[7], 2451545.0L + 7 * 0.1L);
    // Dates the data file does not hold are reported by their place in the range.
    const std::vector<long double> beyond =
        dates_of(dir, {"--from", "2451696", "--to", "2451697", "--step", "1"}, run);
    EXPECT_EQ(beyond, std::vector<long double>{2451696.0L});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err.rfind("vorkane-batch: date 2: ", 0), 0u) << run.err;

    const struct {
        std::vector<std::string> arguments;
        std::string complaint;
    } wrong[] = {
        {{"--from", "2451545", "--to", "2451546"}, "--from, --to and --step go together"},
        {{"--from", "2451545", "--to", "2451546", "--step", "1", "dates"},
         "an INPUT and a date range together"},
        {{"--from", "2451545", "--to", "2451546", "--step", "0"},
         "the date range needs finite dates and a step that is not zero"},
        {{"--from", "2451545", "--to", "2451546", "--step", "-1"}, "the step leads away from --to"},
        {{"--from", "2451545", "--to", "2451546", "--step", "2000-01-01"},
         "bad step '2000-01-01': a number of days"},
        {{"--from", "2451545x", "--to", "2451546", "--step", "1"},
         "bad date '2451545x': not a number"},
        {{"--from", "2000-02-30", "--to", "2451546", "--step", "1"},
         "bad calendar date '2000-02-30' (YYYY-MM-DD[Thh:mm[:ss[.fffffffff]]], proleptic Gregorian "
         "calendar, TDB)"},
    };
    for (const auto& w : wrong) {
        const RunResult result = run_batch(dir.path(), w.arguments);
        EXPECT_EQ(result.exit_status, 2);
        const std::string first = "vorkane-batch: " + w.complaint + "\nusage: vorkane-batch ";
        EXPECT_EQ(result.err.substr(0, first.size()), first);
    }
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t feed; (feed = text.find('\n', start)) != std::string::npos; start = feed + 1)
        lines.push_back(text.substr(start, feed - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Standard error on a terminal (a pseudo-terminal the test reads): what
// the command shows there until it ends, and its status.
std::string terminal_err(const std::string& dir, const std::vector<std::string>& arguments,
                         int& status) {
    int terminal = -1;
    int child_side = -1;
    if (openpty(&terminal, &child_side, nullptr, nullptr, nullptr) != 0) return "openpty failed";
    const std::string program = testing_support::batch_binary();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (chdir(dir.c_str()) != 0 || null < 0 || dup2(null, 1) < 0 || dup2(child_side, 2) < 0)
            _exit(127);
        close(terminal);
        testing_support::exec_program(program, arguments);
    }
    close(child_side);
    std::string shown;
    char buffer[4096];
    for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, static_cast<size_t>(n));
    close(terminal);
    waitpid(pid, &status, 0);
    return shown;
}

// Whatever the timing (a quick run may show no progress at all): every
// progress line is erased before a message and at the end, so that the
// terminal is left with the messages alone; --quiet shows nothing but them.
TEST(BatchProgress, ErasedBeforeMessagesAndAtTheEndAndNoneWhenQuiet) {
    if (testing_support::windows_programs())
        GTEST_SKIP() << "a pseudo-terminal for a program under Wine";
    SKIP_FOR_ARM_PROGRAMS("160,000 dates twice: a minute under the emulator");
    ScratchDir dir;
    write_data_file(dir);
    // Past 2451696.5 the file holds no record: a message per date.
    const std::vector<std::string> range = {"--format", "raw",    "--from", "2451540", "--to",
                                            "2451700",  "--step", "0.001",  "-j",      "1"};
    std::vector<std::string> quiet = range;
    quiet.push_back("--quiet");
    int status = 0;
    const std::string message = "vorkane-batch: date ";
    const std::string shown_quiet = terminal_err(dir.path(), quiet, status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(shown_quiet.rfind(message, 0), 0u) << shown_quiet.substr(0, 200);
    EXPECT_EQ(shown_quiet.find('\r'),
              shown_quiet.find("\r\n"));  // no carriage return but the terminal's
    const std::string shown = terminal_err(dir.path(), range, status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // The terminal turns each LF into CR LF; any other carriage return moves
    // back to the line's start: what stays is what follows the last one.
    std::string visible;
    for (std::string line : lines_of(shown)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t back = line.rfind('\r');
        const std::string last = back == std::string::npos ? line : line.substr(back + 1);
        if (last.find_first_not_of(' ') != std::string::npos) visible += last + "\n";
    }
    std::string want;
    for (const std::string& line : lines_of(shown_quiet)) {
        const std::string text = line.substr(0, line.find('\r'));
        if (!text.empty()) want += text + "\n";
    }
    EXPECT_EQ(visible, want);
    EXPECT_NE(visible.find(message), std::string::npos);
    EXPECT_NE(shown.find("%, 1024 dates, "), std::string::npos);  // the first line
}

}  // namespace batch_dates_test
