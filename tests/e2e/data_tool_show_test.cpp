// The data tool's view of an output file, its command-line conventions and
// its answer for a published DE file.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/run_program.hpp"
#include "support/scratch_dir.hpp"

namespace {

using testing_support::run_data_tool;
using testing_support::RunResult;
using testing_support::ScratchDir;

// A field as the program writes it: the exponent form right-justified, the
// fixed form in 21 characters and four blanks.
std::string field(const std::string& text) {
    // "3.000000000000000" is 17 characters: 4 blanks, the text, 4 blanks, 25 in all. Exponent
    // forms fill the 25 from the right.
    if (text.find('E') != std::string::npos) return std::string(25 - text.size(), ' ') + text;
    return std::string(21 - text.size(), ' ') + text + "    ";
}

// An output file: the date, then Mercury at (3, 4, 12) au moving at
// 0.0864 au/day along x, every other body at rest in the origin.
std::string output_file(const std::string& date) {
    // Record 1 is the date alone: 25 characters and CR LF, 27 bytes, so record 2 starts at offset
    // 27.
    std::string bytes = field(date) + "\r\n";
    bytes += field("3.000000000000000") + field("4.000000000000000") + field("12.00000000000000") +
             "\r\n";
    // The z velocity is negative zero, so reading the sign of zero is part of what is exercised.
    bytes += field("0.8640000000000000E-01") + field("0.000000000000000") +
             field("-0.000000000000000") + "\r\n";
    // Records 4 to 21 are 18 records, two for each of the nine other bodies, making 21 in all.
    for (int record = 4; record <= 21; ++record) {
        bytes += field("0.000000000000000") + field("0.000000000000000") +
                 field("0.000000000000000") + "\r\n";
    }
    return bytes;
}

TEST(DataToolShow, PrintsTheOutputAsATable) {
    ScratchDir dir;
    dir.write("vorkane.out", output_file("2451545.000000000"));
    const RunResult result = run_data_tool(dir.path(), {"show"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
    // Distance 13 au; speed 0.0864 x 149597870.7 / 86400 = 149.5978707 km/s.
    const std::string zero = " 0.000000000000000       ";  // sign column, then 24 wide
    // Each other body shows zero position, zero distance and zero speed. The name column pads
    // names to 9 characters.
    const std::string rest = zero + zero + zero + "    0.0000000000\n         " + zero + zero +
                             zero + "        0.000000\n";
    std::string want =
        "vorkane.out: positions and velocities relative to the Sun, ephemeris axes\n"
        "date: JD 2451545.000000000 TDB = 2000-01-01 12:00:00.000 TDB\n\n"
        "body     x (au)                   y (au)                   z (au)                      "
        "distance (au)\n"
        "         x' (au/day)              y' (au/day)              z' (au/day)                  "
        "speed (km/s)\n"
        "Mercury   3.000000000000000        4.000000000000000        12.00000000000000          "
        "13.0000000000\n"
        "          0.8640000000000000E-01   0.000000000000000       -0.000000000000000       "
        "      149.597871\n";
    for (const char* body :
         {"Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto", "Moon"}) {
        // Every body name after Mercury is padded to 9 columns before its two rows.
        want += std::string(body) + std::string(9 - std::string(body).size(), ' ') + rest;
    }
    EXPECT_EQ(result.out, want);
}

TEST(DataToolShow, CalendarDatesOnBothSidesOfTheGregorianReform) {
    const struct {
        const char* jd;
        const char* date;
    } cases[] = {
        {"2287184.500000000", "1549-12-21 00:00:00.000"},  // the program's first date
        {"2299159.500000000", "1582-10-04 00:00:00.000"},  // last day of the Julian calendar
        {"2299160.500000000", "1582-10-15 00:00:00.000"},  // first Gregorian day
        {"2451545.250000000", "2000-01-01 18:00:00.000"},
        {"2451545.499999999", "2000-01-02 00:00:00.000"},  // rounds up into the next day
        {"2460000.123456789", "2023-02-24 14:57:46.667"},
        {"2688976.500000000", "2650-01-25 00:00:00.000"},  // the program's last date
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        dir.write("out", output_file(c.jd));
        const RunResult result = run_data_tool(dir.path(), {"show", "out"});
        // 2451545.499999999 is 23:59:59.99991 on 1 January. Rounded to milliseconds that is
        // midnight, shown as 2000-01-02 00:00:00.000.
        EXPECT_NE(result.out.find(std::string("date: JD ") + c.jd + " TDB = " + c.date + " TDB\n"),
                  std::string::npos)
            << c.jd << "\n"
            << result.out << result.err;
    }
}

// The output with its first value (Mercury's x) written as `text`.
std::string with_field(std::string bytes, const std::string& text) {
    // Offset 27 skips record 1. The 25 characters there are record 2's first field.
    return bytes.replace(27, 25, field(text));
}

TEST(DataToolShow, ReadsEveryFormTheProgramWrites) {
    // Forms of the edit rules' own table: fixed, exponent, three-digit
    // exponents, zero of either sign, infinities, NaN, asterisks.
    const auto right = [](const std::string& text) {
        return std::string(25 - text.size(), ' ') + text;
    };
    // Each form the program can write must be read with exit status 0. The table printed is not
    // checked here.
    for (const std::string& written :
         {field("0.9800000000000000"), field("-17.50000000000000"), field("1234567890123456."),
          field("-0.000000000000000"), field("0.1000000000000000"),
          right("-0.3000000000000000E-03"), right("0.1000000000000000E+17"),
          right("0.1000000000000000E+00"), right("0.1000000000000000+101"),
          right("-0.1234500000000000-249"), right("Infinity"), right("-Infinity"), right("NaN"),
          std::string(25, '*')}) {
        ScratchDir dir;
        std::string bytes = output_file("2451545.000000000");
        dir.write("out", bytes.replace(27, 25, written));
        const RunResult result = run_data_tool(dir.path(), {"show", "out"});
        EXPECT_EQ(result.exit_status, 0) << written << result.err;
    }
}

TEST(DataToolShow, RefusesWhatIsNotAnOutputFile) {
    const std::string good = output_file("2451545.000000000");
    std::string lf_only = good;
    // Removing byte 25 drops the CR after record 1's field, leaving a bare LF.
    lf_only.erase(25, 1);
    std::string bad_field = good;
    // 27 + 50 is record 2's third field, because fields start at offsets 0, 25 and 50 within a
    // record.
    bad_field.replace(27 + 50, 25, field("abc"));
    // The last group holds texts that parse as numbers but are not the program's edit. An example
    // is 12 in exponent form, where output_file writes 12 in fixed form.
    const struct {
        std::string bytes;
        const char* why;
    } cases[] = {
        {"",
         "it is empty (the program creates it empty and writes it only when a run ends "
         "normally; a run that stops or fails leaves an earlier output as it was)"},
        {lf_only, "record 1 is not ended by CR LF"},
        {good.substr(0, 27 + 77 * 19), "it holds 20 records, not 21"},
        {" 1.0\r\n" + good.substr(27), "record 1 is 4 characters long, not 25"},
        {bad_field, "record 2, field 3: 'abc' is not a number as the program writes it"},
        {good + "\r\n", "record 22 is 0 characters long, not 25"},
        {good + good.substr(0, 27 + 77), "it holds 23 records, not a multiple of 21"},
        // Numbers, but in no form the program writes.
        {with_field(good, "1.-5"),
         "record 2, field 1: '1.-5' is not a number as the program writes it"},
        {with_field(good, "1.5+9999"),
         "record 2, field 1: '1.5+9999' is not a number as the program writes it"},
        {with_field(good, "0.1200000000000000E+02"),
         "record 2, field 1: '0.1200000000000000E+02' is not a number as the program writes it"},
        {std::string(good).replace(27, 25, "   0.1000000000000000+099"),
         "record 2, field 1: '0.1000000000000000+099' is not a number as the program writes it"},
        {with_field(good, "1.0000000000000000"),
         "record 2, field 1: '1.0000000000000000' is not a number as the program writes it"},
        {with_field(good, "+0.12E-01"),
         "record 2, field 1: '+0.12E-01' is not a number as the program writes it"},
    };
    // Each refused file gets status 1, nothing on standard output, and one message with the reason
    // after the fixed prefix.
    for (const auto& c : cases) {
        ScratchDir dir;
        dir.write("vorkane.out", c.bytes);
        const RunResult result = run_data_tool(dir.path(), {"show"});
        EXPECT_EQ(result.exit_status, 1) << c.why;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err,
                  std::string("vorkane-data: vorkane.out: not an output file of vorkane: ") +
                      c.why + "\n");
    }
}

// A run that stops leaves the earlier vorkane.out in place: show says so
// rather than passing it off as the table of the new date.
TEST(DataToolShow, WarnsOfAnEarlierOutputAfterARunThatStopped) {
    ScratchDir dir;
    dir.write("vorkane.out", output_file("2451545.000000000"));
    dir.write("vorkane.in", "2451545.0\n");
    // When the date in vorkane.in equals the output's date, show gives no warning.
    RunResult result = run_data_tool(dir.path(), {"show"});
    EXPECT_EQ(result.err, "");
    dir.write("vorkane.in", "3000000.5\n");  // out of range: the program stops
    const RunResult program = testing_support::run_vorkane(dir.path());
    EXPECT_NE(program.err.find("Date out of fund"), std::string::npos) << program.err;
    // The program's stop left the earlier file byte for byte.
    EXPECT_EQ(dir.read("vorkane.out"), output_file("2451545.000000000"));
    result = run_data_tool(dir.path(), {"show"});
    EXPECT_EQ(result.exit_status, 0);
    // The mismatch is only a warning: status 0, and the earlier table is still printed.
    EXPECT_EQ(
        result.err,
        "vorkane-data: warning: vorkane.out holds JD 2451545.000000000, not JD 3000000.500000000 "
        "as "
        "vorkane.in asks: it is an earlier output (the program has not run since, or its last run "
        "stopped or failed and left the file as it was; its standard error says why)\n");
    EXPECT_NE(result.out.find("date: JD 2451545.000000000 TDB"), std::string::npos);
}

TEST(DataToolShow, ShowsEachDateOfABatchOutputOrTheOneAsked) {
    ScratchDir dir;
    dir.write("batch.txt", output_file("2451545.000000000") + output_file("2451545.250000000") +
                               output_file("2460000.123456789"));
    RunResult result = run_data_tool(dir.path(), {"show", "batch.txt"});
    ASSERT_EQ(result.exit_status, 0) << result.err;
    // Searching from the last hit requires the three dates to appear in file order.
    size_t at = 0;
    for (const char* date : {"2451545.000000000", "2451545.250000000", "2460000.123456789"}) {
        at = result.out.find(std::string("date: JD ") + date, at);
        EXPECT_NE(at, std::string::npos) << date;
    }
    // A longer date matches when it rounds to the same nine decimals. 2460000.1234567891 rounds to
    // .123456789 and matches; 2451545.2500000006 rounds to .250000001 and does not. A bad date or
    // a repeated --date exits 2, and its message is not checked.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* shown;
        const char* err;
    } cases[] = {
        {{"show", "--date", "2451545.25", "batch.txt"}, 0, "2451545.250000000", ""},
        {{"show", "--date=2460000.1234567891", "batch.txt"}, 0, "2460000.123456789", ""},
        {{"show", "--date", "2451545.2500000006", "batch.txt"},
         1,
         nullptr,
         "vorkane-data: batch.txt: no output for JD 2451545.250000001: it holds 3 dates, JD "
         "2451545.000000000 to JD 2460000.123456789\n"},
        {{"show", "--date", "x", "batch.txt"}, 2, nullptr, nullptr},
        {{"show", "--date", "1", "--date", "2", "batch.txt"}, 2, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        result = run_data_tool(dir.path(), c.args);
        EXPECT_EQ(result.exit_status, c.status) << c.args[2];
        if (c.shown != nullptr) {
            // The first table shown must be the one asked for.
            EXPECT_EQ(result.out.find("date: JD "),
                      result.out.find(std::string("date: JD ") + c.shown));
            // No second "date: JD" follows, so only one date is shown.
            EXPECT_EQ(result.out.find("date: JD ", result.out.find("date: JD ") + 1),
                      std::string::npos);
        }
        if (c.err != nullptr) {
            EXPECT_EQ(result.err, c.err);
        }
    }
}

TEST(DataToolShow, FailsWithStandardOutputClosed) {
    SKIP_FOR_WINDOWS_PROGRAMS("closed standard streams");
    ScratchDir dir;
    dir.write("vorkane.out", output_file("2451545.000000000"));
    testing_support::RunOptions options;
    options.arguments = {"show"};
    // The runner starts the tool with standard output closed. The tool must then fail with status
    // 1 rather than succeed silently.
    options.close_stdout = true;
    const RunResult result =
        testing_support::run_program(testing_support::data_tool_binary(), dir.path(), options);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err,
              "vorkane-data: standard output is closed: nothing to show the table on\n");
}

TEST(DataToolCommandLine, HelpVersionAndUnknownCommands) {
    ScratchDir dir;
    const RunResult usage = run_data_tool(dir.path(), {"--help"});
    ASSERT_EQ(usage.out.rfind("usage: vorkane-data convert -o OUTPUT INPUT...\n", 0), 0u)
        << usage.out;
    // Every spelling of help, alone or after any command, prints the same usage text on standard
    // output, with status 0 and no error.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"-h"},
                                               {"help"},
                                               {"check", "--help"},
                                               {"show", "-h"},
                                               {"convert", "-o", "x", "--help"}}) {
        const RunResult result = run_data_tool(dir.path(), args);
        EXPECT_EQ(result.exit_status, 0) << args[0];
        EXPECT_EQ(result.out, usage.out) << args[0];
        EXPECT_EQ(result.err, "") << args[0];
    }
    EXPECT_FALSE(dir.exists("x"));  // --help is not a file name

    const RunResult version = run_data_tool(dir.path(), {"--version"});
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_EQ(version.out.rfind("vorkane-data ", 0), 0u);
    // After the 13 characters of "vorkane-data ", only digits and dots may follow, up to a single
    // final character.
    EXPECT_EQ(version.out.find_first_not_of("0123456789.", 13), version.out.size() - 1)
        << version.out;

    const RunResult unknown = run_data_tool(dir.path(), {"frob"});
    EXPECT_EQ(unknown.exit_status, 2);
    EXPECT_EQ(unknown.out, "");
    // An unknown command puts its message and then the usage on standard error, with status 2. No
    // arguments at all give the usage alone.
    EXPECT_EQ(unknown.err, "vorkane-data: unknown command 'frob'\n" + usage.out);
    const RunResult none = run_data_tool(dir.path(), {});
    EXPECT_EQ(none.exit_status, 2);
    EXPECT_EQ(none.err, usage.out);
}

TEST(DataToolCheck, NamesAPublishedDeFileAndPointsToConvert) {
    ScratchDir dir;
    dir.write("header.440", "KSIZE= 2036    NCOEFF= 1018\n");
    dir.write("ascp01950.440", "     1  1018\n  0.2433264500000000D+07  0.2433296500000000D+07\n");
    struct Case {
        std::string file;
        std::string kind;
        std::string command;
    };
    const std::string ascii_command = "vorkane-data convert -o 15502650.440 header.440 ascp*.440";
    std::vector<Case> cases = {{"header.440", "a DE header file (ASCII)", ascii_command},
                               {"ascp01950.440", "a DE data file (ASCII)", ascii_command}};
    // The binary excerpt is checked when the shared data is present. If it is absent but excerpts
    // are required, the test fails.
    const std::string shared = testing_support::shared_data_dir();
    if (!shared.empty()) {
        const std::string excerpt = shared + "/de440-excerpt/p2007.440";
        cases.push_back(
            {excerpt, "a DE file (binary)", "vorkane-data convert -o 15502650.440 " + excerpt});
    } else if (testing_support::excerpts_required()) {
        ADD_FAILURE() << testing_support::excerpts_absent;
    }
    // A file recognised as JPL's own layout still exits 1. The tool names the file's kind, gives
    // the convert command, and ends with "not well-formed".
    for (const Case& c : cases) {
        const RunResult result = run_data_tool(dir.path(), {"check", c.file});
        EXPECT_EQ(result.exit_status, 1) << c.file;
        EXPECT_EQ(result.out,
                  c.file + ": " + c.kind +
                      " as JPL publishes it, not in the layout of the program's data file\n"
                      "make the data file from it with: " +
                      c.command + "\nnot well-formed\n");
    }
}

}  // namespace
