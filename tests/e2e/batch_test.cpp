// vorkane-batch against single runs of the program: byte for byte the same
// output for each good line, and for each line the program would write no
// output for, the program's own message on standard error; exit statuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "support/de_excerpt.hpp"
#include "support/frozen_state_routine.hpp"
#include "support/piped_program.hpp"
#include "support/record_file.hpp"
#include "support/run_program.hpp"
#include "support/scratch_dir.hpp"
#include "textio/format_write.hpp"

namespace {

using testing_support::Record;
using testing_support::RecordFile;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::ScratchDir;

const std::string data_name = "15502650.440";

// Runs the batch binary in `dir` with only `arguments` set in the run options.
RunResult run_batch(const std::string& dir, const std::vector<std::string>& arguments) {
    RunOptions options;
    options.arguments = arguments;
    return testing_support::run_program(testing_support::batch_binary(), dir, options);
}

// What the batch command should give for `lines`, from one run of the
// program per line: its vorkane.out when it ran normally, otherwise the
// text after "STOP " or "Run-time error: " in its report.
struct Expected {
    // `out` is the concatenated vorkane.out of every line that ran normally. `err` holds one
    // "vorkane-batch: line N: ..." line per failing line. `any_bad` selects exit status 1 over 0.
    std::string out, err;
    bool any_bad = false;
};

// Where the program fails on a record the file does not hold, the batch
// says which dates the file holds (`held`): "no data for JD X: HELD", X the
// line's date without the zeros that end it.
std::string no_data(const std::string& line, const std::string& held) {
    char date[64];
    // %.12Lg keeps 12 significant digits and drops trailing zeros. For example "2451575\n" gives
    // "2451575", and "2688976.5" gives "2688976.5". std::stold reads only the leading number, so
    // "2451536.5 trailing words" gives 2451536.5.
    std::snprintf(date, sizeof date, "%.12Lg", std::stold(line));
    return "no data for JD " + std::string(date) + ": " + held;
}

Expected expected_from_runs(const ScratchDir& dir, const std::vector<std::string>& lines,
                            const std::string& held = "") {
    Expected e;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Lines of only blanks, tabs, CR or LF expect neither output nor a message. They still
        // take a line number, because the number below comes from the index `i`.
        if (lines[i].find_first_not_of(" \t\r\n") == std::string::npos) continue;
        // Each line becomes the whole of vorkane.in for one separate run of the program in the
        // scratch directory.
        dir.write("vorkane.in", lines[i]);
        const RunResult run = testing_support::run_vorkane(dir.path());
        // vorkane.out is read only after a clean run (status 0 and nothing on standard error). A
        // run that stops leaves an earlier vorkane.out in place, so reading it then would pick up
        // stale records.
        if (run.exit_status == 0 && run.err.empty()) {
            e.out += dir.read("vorkane.out");
            continue;
        }
        std::string message;
        std::istringstream report(run.err);
        // The last report line that starts with either prefix wins. If none does, `message` stays
        // empty and the expected line ends in ": ".
        for (std::string line; std::getline(report, line);) {
            // Each literal is copied into a std::string so that rfind and size() work on it.
            for (const std::string prefix : {"STOP ", "Run-time error: "})
                if (line.rfind(prefix, 0) == 0) message = line.substr(prefix.size());
        }
        // These two read failures of the program are expected to appear in the batch as its own
        // no-data text, naming the dates the file holds.
        if (message == "incorrect record was read from fund" ||
            message == "Non-existing record number")
            message = no_data(lines[i], held);
        // Line numbers are 1-based positions in `lines`, counting the skipped blank lines.
        e.err += "vorkane-batch: line " + std::to_string(i + 1) + ": " + message + "\n";
        e.any_bad = true;
    }
    return e;
}

// Each line carries its own line feed, so nothing is put between lines. A last line without "\n"
// stays unterminated in the input file.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line;
    return all;
}

void expect_batch_equals_runs(const ScratchDir& dir, const std::vector<std::string>& lines,
                              const std::string& held = "") {
    // The single runs come first. They overwrite vorkane.in and vorkane.out in the same directory
    // before the batch reads "dates".
    const Expected e = expected_from_runs(dir, lines, held);
    dir.write("dates", joined(lines));
    const RunResult batch = run_batch(dir.path(), {"dates"});
    EXPECT_EQ(batch.exit_status, e.any_bad ? 1 : 0);
    EXPECT_EQ(batch.err, e.err);
    // EXPECT_TRUE on == rather than EXPECT_EQ, so a mismatch prints only the two sizes, not the
    // whole output.
    EXPECT_TRUE(batch.out == e.out) << batch.out.size() << " bytes, expected " << e.out.size();
    // A second run names the data file with -d and writes to a file with -o. Only the file's
    // content is compared; this run's status is not checked.
    const RunResult to_file =
        run_batch(dir.path(), {"-d", dir.file(data_name), "-o", "out", "dates"});
    EXPECT_TRUE(dir.read("out") == e.out);
}

TEST(Batch, EqualsSingleRunsOnSyntheticRecordsWithBadLines) {
    ScratchDir dir;
    RecordFile file(dir.file(data_name));  // every record zero but those put
    std::mt19937_64 random(19);
    // Indexes 2 to 1137 of each record get random coefficients. grid_record(n) fills the entries
    // before them, and the loop leaves those as grid_record set them.
    std::uniform_real_distribution<double> coefficient(-1e9, 1e9);
    // Two adjacent records, so dates from 2451504.5 to 2451568.5 fall in records that were put.
    for (int n : {5136, 5137}) {
        Record r = testing_support::grid_record(n);
        for (int i = 2; i < 1138; ++i) r[i] = coefficient(random);
        file.put(n, r);
    }
    // Record 5138 stays zero: it brackets no date.
    std::vector<std::string> lines = {
        "2451545.0\n",
        "\n",
        "  \t\r\n",
        "2451536.5 trailing words\n",
        "abc\n",
        ",\n",
        "2451575\n",
        "nan\n",
        "-inf\n",
        "2688976.5\n",
        "2451600.0\n",
        "1d9999\n",
        "2451504.5, 2451545\n",
        "2451540.25\r\n",
    };
    // 30 random dates spread over the two records' 64 days.
    for (int i = 0; i < 30; ++i) {
        std::ostringstream date;
        date.precision(17);
        // The top 53 bits of a 64-bit draw, times 2^-53, give a double in [0, 1) exactly. Times
        // 64, that lands in [2451504.5, 2451568.5). Precision 17 prints the double so that it
        // reads back to the same value.
        date << 2451504.5 + 64.0 * std::ldexp(static_cast<double>(random() >> 11), -53) << "\n";
        lines.push_back(date.str());
    }
    lines.push_back("2451545.75");  // no line feed at the end of the input
    // Records 5136 and 5137: from 2287184.5 + 32 x 5135 to 2287184.5 + 32 x 5137.
    expect_batch_equals_runs(dir, lines, "the file holds JD 2451504.5 to 2451568.5");
}

TEST(Batch, EqualsSingleRunsOnTheExcerpts) {
    ScratchDir dir;
    // Writes the data file built from the excerpts under the default name, so the batch needs no
    // -d.
    SKIP_WITHOUT_EXCERPTS(testing_support::write_data_file_from_excerpts(dir.file(data_name)));
    expect_batch_equals_runs(dir, {"2451545.0\n", "2451620.25\n", "2454250.75\n", "2454300.125\n"});
}

TEST(Batch, UsageErrorsAndAMissingDataFileGiveStatusTwo) {
    ScratchDir dir;
    const std::string usage =
        "usage: vorkane-batch [-d DATA] [-o OUT] [--format text|csv|json|raw]\n"
        "                     [--bodies LIST] [--units au|km] [-j N] [--quiet]\n"
        "                     [INPUT | --from DATE --to DATE --step DAYS]\n";
    // Each usage error expects its message followed by the usage text. Only the data-file failure
    // comes without usage.
    const struct {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"-x"}, "vorkane-batch: unknown option -x\n" + usage},
        {{"a", "b"}, "vorkane-batch: more than one input\n" + usage},
        {{"-o"}, "vorkane-batch: option -o needs a value\n" + usage},
        {{"-o", "a", "-o", "b"}, "vorkane-batch: option -o given twice\n" + usage},
        {{"-d", "a", "-o", "b", "-d", "a"}, "vorkane-batch: option -d given twice\n" + usage},
        {{"--format", "raw", "--format", "raw"},
         "vorkane-batch: option --format given twice\n" + usage},
        {{"--format", "csv2"},
         "vorkane-batch: unknown format 'csv2' (text, csv, json, raw)\n" + usage},
        {{"dates"},
         "vorkane-batch: cannot open data file '15502650.440': No such file or directory\n"},
    };
    // Every case must exit with status 2, whatever the error.
    for (const auto& c : cases) {
        const RunResult run = run_batch(dir.path(), c.arguments);
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(run.err, c.err);
    }
    // No case above created the data file by failing to open it.
    EXPECT_FALSE(dir.exists(data_name));
    // Once a data file exists, the failure moves on to the input file named on the command line.
    RecordFile file(dir.file(data_name));
    const RunResult run = run_batch(dir.path(), {"absent"});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, "vorkane-batch: cannot open 'absent': No such file or directory\n");
}

// A data file with one record, 5137, that brackets 2451545.0 (zero
// coefficients: every state is zero), and the records of that date.
std::string one_record_data_file(const ScratchDir& dir) {
    // Only record 5137 is put. The date 2451545.0 falls in it, so the run below must succeed.
    RecordFile file(dir.file(data_name));
    file.put(5137, testing_support::grid_record(5137));
    dir.write("one", "2451545.0\n");
    EXPECT_EQ(run_batch(dir.path(), {"-o", "one.out", "one"}).exit_status, 0);
    const std::string records = dir.read("one.out");
    // 1567 bytes per date: one record of 25 characters plus CR LF, then 20 records of three
    // 25-character fields plus CR LF. That is 27 + 20 × 77.
    EXPECT_EQ(records.size(), 1567u);
    return records;
}

TEST(Batch, RefusesAnOutputThatIsTheInputOrTheDataFileLeavingEveryFileAsItWas) {
    ScratchDir dir;
    one_record_data_file(dir);
    const std::string dates = "2451545.0\n2451545.5\n";
    dir.write("dates", dates);
    // A relative symlink target resolves inside the scratch directory. The output is then detected
    // as the input through the link, not by its name.
    ASSERT_EQ(::symlink("dates", dir.file("link-to-dates").c_str()), 0);
    // Hard links share one file under two names, so only file identity, not name comparison, can
    // match them.
    ASSERT_EQ(::link(dir.file("dates").c_str(), dir.file("hard-dates").c_str()), 0);
    ASSERT_EQ(::link(dir.file(data_name).c_str(), dir.file("copy.440").c_str()), 0);
    // The data file's size is recorded so that each refused run can be checked for not having
    // truncated it.
    struct stat before;
    ASSERT_EQ(::stat(dir.file(data_name).c_str(), &before), 0);
    const struct {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"-o", "dates", "dates"}, "output 'dates' is the input 'dates'"},
        {{"-o", "link-to-dates", "dates"}, "output 'link-to-dates' is the input 'dates'"},
        {{"-o", "hard-dates", "dates"}, "output 'hard-dates' is the input 'dates'"},
        {{"-o", "dates", "link-to-dates"}, "output 'dates' is the input 'link-to-dates'"},
        {{"-o", data_name, "dates"}, "output '15502650.440' is the data file '15502650.440'"},
        {{"-d", "copy.440", "-o", "copy.440", "dates"},
         "output 'copy.440' is the data file 'copy.440'"},
        {{"-d", "copy.440", "-o", data_name, "dates"},
         "output '15502650.440' is the data file 'copy.440'"},
    };
    for (const auto& c : cases) {
        const RunResult run = run_batch(dir.path(), c.arguments);
        EXPECT_EQ(run.exit_status, 2) << c.err;
        EXPECT_EQ(run.err, "vorkane-batch: " + c.err + "\n");
        EXPECT_EQ(run.out, "");
        // A refused run must not have opened the input for writing: its text stays as written.
        EXPECT_EQ(dir.read("dates"), dates);
        struct stat after;
        ASSERT_EQ(::stat(dir.file(data_name).c_str(), &after), 0);
        // Same size before and after each case means no case truncated the data file.
        EXPECT_EQ(after.st_size, before.st_size) << c.err;
    }
    // Standard output that is the input, appended to. Under Wine the
    // identity of a standard stream the shell opened does not match the
    // file's (seen with Wine 8.0; no real Windows machine to check it on).
    if (testing_support::windows_programs()) return;
    RunOptions options;
    options.arguments = {"dates"};
    // Standard output is the input file itself, opened by the runner, not named with -o.
    options.stdout_file = dir.file("dates");
    const RunResult appended =
        testing_support::run_program(testing_support::batch_binary(), dir.path(), options);
    EXPECT_EQ(appended.exit_status, 2);
}

TEST(Batch, LeavesTheOutputUntouchedWhenTheInputCannotBeRead) {
    ScratchDir dir;
    one_record_data_file(dir);
    // On Windows programs, opening a directory fails with "Permission denied". Elsewhere the open
    // succeeds and the first read fails with "Is a directory".
    ASSERT_EQ(::mkdir(dir.file("adir").c_str(), 0755), 0);
    const struct {
        std::string input, err;
    } cases[] = {
        {"adir", testing_support::windows_programs()
                     ? "vorkane-batch: cannot open 'adir': Permission denied\n"
                     : "vorkane-batch: cannot read 'adir': Is a directory\n"},
        {"absent", "vorkane-batch: cannot open 'absent': No such file or directory\n"},
    };
    for (const auto& c : cases) {
        // keep.out is reset before each case, so each case alone must leave it untouched.
        dir.write("keep.out", "kept\n");
        const RunResult run = run_batch(dir.path(), {"-o", "keep.out", c.input});
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(dir.read("keep.out"), "kept\n");
    }
}

TEST(Batch, WithStandardErrorClosedTheOutputHoldsOnlyRecords) {
    if (testing_support::windows_programs()) GTEST_SKIP() << "pipes to a program under Wine";
    ScratchDir dir;
    const std::string records = one_record_data_file(dir);
    // Dates from standard input: the output is the first file the batch
    // opens after the data file.
    testing_support::PipedProgram batch(testing_support::batch_binary(), dir.path(), {"-o", "out"},
                                        "");
    // The "bad" line earns status 1 and an error message. The output file must still hold only the
    // records of the good line, with no message text mixed in.
    ASSERT_TRUE(batch.write("bad\n2451545.0\n"));
    EXPECT_EQ(batch.finish().exit_status, 1);
    EXPECT_TRUE(dir.read("out") == records) << dir.read("out").substr(0, 200);
}

TEST(Batch, HelpVersionAndDashesFollowTheConventions) {
    ScratchDir dir;
    const std::string records = one_record_data_file(dir);
    for (const std::string help : {"-h", "--help"}) {
        // A help option ends the run before -o creates "x".
        const RunResult run = run_batch(dir.path(), {"-o", "x", help});
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind("usage: vorkane-batch ", 0), 0u);
        for (const char* option : {"-d DATA", "-o OUT", "--help", "--version"})
            EXPECT_NE(run.out.find(option), std::string::npos) << option;
        EXPECT_FALSE(dir.exists("x"));
    }
    const RunResult version = run_batch(dir.path(), {"--version"});
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_EQ(version.out.rfind("vorkane-batch ", 0), 0u);
    // "vorkane-batch " is 14 characters, so index 14 is the first character of the version, which
    // must be a digit.
    EXPECT_TRUE(version.out.size() > 15 &&
                std::isdigit(static_cast<unsigned char>(version.out[14])) &&
                version.out.back() == '\n')
        << version.out;
    if (testing_support::windows_programs()) return;
    // "-" names standard input and standard output.
    testing_support::PipedProgram batch(testing_support::batch_binary(), dir.path(),
                                        {"-o", "-", "-"}, dir.file("err"));
    ASSERT_TRUE(batch.write("2451545.0\n"));
    batch.close_input();
    // The single date's records arrive on the pipe after input is closed.
    EXPECT_TRUE(batch.read(4000) == records);
    EXPECT_EQ(batch.finish().exit_status, 0);
}

TEST(Batch, AnswersEachDateAsACoProcessWould) {
    if (testing_support::windows_programs()) GTEST_SKIP() << "pipes to a program under Wine";
    ScratchDir dir;
    const std::string records = one_record_data_file(dir);
    testing_support::PipedProgram batch(testing_support::batch_binary(), dir.path(), {},
                                        dir.file("err"));
    // Each answer is read before the next date is written, so the batch must write out each date's
    // records without waiting for more input or end of input.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(batch.write("2451545.0\n"));
        // Each answer arrives while the input stays open.
        EXPECT_TRUE(batch.read(records.size()) == records) << "date " << i;
    }
    ASSERT_TRUE(batch.write("not a date\n2451545.0\n"));
    EXPECT_TRUE(batch.read(records.size()) == records);
    EXPECT_EQ(batch.finish().exit_status, 1);
    // Line numbers run on across the whole session: three dates, then the bad line.
    EXPECT_EQ(dir.read("err"), "vorkane-batch: line 4: Bad real number in item 1 of list input\n");
}

TEST(Batch, KeepsMemoryBoundedOnALineOfAGigabyte) {
    if (testing_support::windows_programs()) GTEST_SKIP() << "pipes to a program under Wine";
    ScratchDir dir;
    const std::string records = one_record_data_file(dir);
    // A line whose first item is bad is passed over at once; one whose first
    // item is a date is read through by the scanner; neither is kept.
    const struct {
        std::string head;
        size_t tail_bytes;
        int status;
    } cases[] = {{"bad ", size_t{1} << 30, 1}, {"2451545.0 ", size_t{1} << 26, 0}};
    for (const auto& c : cases) {
        testing_support::PipedProgram batch(testing_support::batch_binary(), dir.path(), {},
                                            dir.file("err"));
        ASSERT_TRUE(batch.write(c.head));
        const std::string tail(size_t{1} << 20, 'x');
        // Written in 1 MiB chunks: 1024 writes for the first case, 64 for the second.
        for (size_t written = 0; written < c.tail_bytes; written += tail.size())
            ASSERT_TRUE(batch.write(tail));
        ASSERT_TRUE(batch.write("\n2451545.0\n"));
        batch.close_input();
        const std::string out = batch.read(4 * records.size());
        // A line whose first item is a date is answered despite the trailing bytes, so it yields
        // two sets of records. A bad first line yields only the second line's.
        EXPECT_TRUE(out == (c.status == 0 ? records + records : records)) << out.size();
        const testing_support::PipedResult result = batch.finish();
        EXPECT_EQ(result.exit_status, c.status);
        // Peak resident size must stay under 128 MiB, far below the gigabyte line, so the line is
        // not held in memory.
        EXPECT_LT(result.max_rss_kb, 128 * 1024) << c.head;  // room for the sanitizers
    }
}

// The raw form against the state routine frozen in the tests, bit for bit,
// and against the text form: each raw value edited as the program edits it
// gives the text records byte for byte; a bad line writes nothing.
TEST(Batch, RawFormHoldsEveryBitOfTheTextFormsValues) {
    ScratchDir dir;
    RecordFile file(dir.file(data_name));
    std::mt19937_64 random(30);
    std::uniform_real_distribution<double> coefficient(-1e3, 1e3);
    Record record = testing_support::grid_record(5137);
    for (int i = 2; i < 1138; ++i) record[i] = coefficient(random);
    file.put(5137, record);
    // These dates fall within record 5137, which spans 2451536.5 to 2451568.5.
    std::vector<long double> dates = {2451536.5L, 2451545.0L, 2451568.25L};
    std::string lines = "2451536.5\n2451545.0\nnot a date\n2451568.25\n";
    for (int i = 0; i < 20; ++i) {
        std::ostringstream date;
        date.precision(20);  // exact: multiples of 2^-10 end within ten places
        // The offset is k/1024 for k in 0..32767, so it is under 32 days and lands on a multiple
        // of 2^-10.
        const double d = 2451536.5 + static_cast<double>(random() % 32768) / 1024.0;
        date << std::fixed << d << "\n";
        // The double converts to long double without change, matching the printed digits.
        dates.push_back(d);
        lines += date.str();
    }
    dir.write("dates", lines);
    const RunResult text = run_batch(dir.path(), {"dates"});
    const RunResult raw = run_batch(dir.path(), {"--format", "raw", "dates"});
    // Status 1 comes from the "not a date" line, which writes nothing in either form.
    EXPECT_EQ(raw.exit_status, 1);
    EXPECT_EQ(raw.err, text.err);
    // 23 dates of 67 ten-byte values each, 670 bytes. The bad line adds no bytes.
    ASSERT_EQ(raw.out.size(), dates.size() * 670);
    ASSERT_EQ(text.out.size(), dates.size() * 1567);
    for (size_t k = 0; k < dates.size(); ++k) {
        long double values[67] = {};
        // Value 0 is the date; values 1 to 66 are the state.
        for (int i = 0; i < 67; ++i) std::memcpy(&values[i], raw.out.data() + k * 670 + i * 10, 10);
        long double want[66];
        // A leading zero shifts the record so that index 1 of `one_based` is record[0].
        std::vector<double> one_based(1, 0.0);  // the routine reads values 1 to 1138
        one_based.insert(one_based.end(), record.begin(), record.end());
        frozen_28bdea6::evaluate(one_based.data(), dates[k], want);
        // Only the first 10 bytes of each long double are compared, matching the 10 bytes the raw
        // form stores.
        EXPECT_EQ(std::memcmp(&values[0], &dates[k], 10), 0) << k;
        for (int i = 0; i < 66; ++i)
            EXPECT_EQ(std::memcmp(&values[i + 1], &want[i], 10), 0) << k << " " << i;
        std::string edited;
        // The sink appends every edited byte to `edited`.
        const vkrt::ByteSink sink{
            [](void* c, const char* b, size_t n) { static_cast<std::string*>(c)->append(b, n); },
            &edited};
        const vkrt::EditSettings program{false, true, true};
        // The date edited as one field in one record, then 60 state values three to a record. The
        // 21 records must equal that date's slice of the text output.
        vkrt::write_records("(g25.16)", values, 1, program, sink);
        vkrt::write_records("(3g25.16)", values + 1, 60, program, sink);
        EXPECT_TRUE(edited == text.out.substr(k * 1567, 1567)) << k;
    }
}

}  // namespace
