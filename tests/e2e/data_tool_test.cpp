// The data tool as users run it: conversion of DE binary and ASCII files
// written by the tests, its refusals (each leaving the output as it was),
// the check command, the demo directory, and the real excerpts when present.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/background_program.hpp"
#include "support/de440_files.hpp"
#include "support/run_program.hpp"
#include "support/scratch_dir.hpp"

namespace {

using testing_support::run_data_tool;
using testing_support::RunResult;
using testing_support::ScratchDir;

constexpr int ncoeff = 1018;
// 8144 bytes, the size of each DE record and of each of the two header records before them.
constexpr size_t de_record = ncoeff * 8;
// 8144 bytes of DE values plus the 960-byte mark of published_mark.
constexpr size_t out_record = 9104;
constexpr double tmin = 2287184.5;

using testing_support::de440_table;

// Copies the raw native-order bytes with no bounds check, so at + sizeof value must lie within
// bytes.
template <typename T>
void store(std::string& bytes, size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// Only the step is varied, and none of these tests does so; BadStepIsABadHeader patches the step
// into the header instead.
std::string binary_header(double step = 32.0) { return testing_support::de_binary_header(step); }

// Record number n of the grid with coefficients made from n and the index.
std::vector<double> de_values(int n) {
    // For example, n = 10 gives v[0] = 2287472.5 and v[1] = 2287504.5. (n × 7919 + i) / 3 is never
    // zero for n ≥ 1, so all 1016 coefficients are nonzero, and their signs alternate with the
    // parity of i.
    std::vector<double> v(ncoeff);
    v[0] = tmin + 32.0 * (n - 1);
    v[1] = v[0] + 32.0;
    for (int i = 2; i < ncoeff; ++i) v[i] = (n * 7919.0 + i) / 3.0 * (i % 2 ? -1 : 1);
    return v;
}

std::string record_bytes(const std::vector<double>& v) {
    // Native byte order, the same as store and value reads elsewhere.
    return std::string(reinterpret_cast<const char*>(v.data()), v.size() * 8);
}

// The header is followed by the records in the order given. The numbers need not be consecutive,
// since the tool places each record by its dates.
std::string binary_file(const std::vector<int>& records) {
    std::string f = binary_header();
    for (int n : records) f += record_bytes(de_values(n));
    return f;
}

// A value as the ASCII files write it: 0.ddddddddddddddddddD+ee.
std::string ascii_number(double x) {
    // For example, x = -1234.5 prints as 1.234500000000000000E+03. That gives exponent 3 + 1 = 4
    // and digits 1234500000000000000, so the result is -0.1234500000000000000D+04.
    char e[64];
    std::snprintf(e, sizeof e, "%.18E", std::fabs(x));  // d.dddE+xx
    // The + 1 shifts the point in front of the first digit. Zero keeps exponent 0 and comes out as
    // 0.0000000000000000000D+00.
    const int exponent = std::atoi(std::strchr(e, 'E') + 1) + (x != 0);
    // 19 significant digits, more than the 17 that binary64 needs to round-trip exactly.
    // AsciiInputGivesTheSameBytesAsBinary depends on that.
    std::string digits = std::string(1, e[0]) + std::string(e + 2, 18);
    char out[64];
    std::snprintf(out, sizeof out, "%s0.%sD%+03d", x < 0 ? "-" : " ", digits.c_str(), exponent);
    return out;
}

// ncoeff_on_line lets a header state an NCOEFF that disagrees with its own layout table, as one
// refusal case needs.
std::string ascii_header(int ncoeff_on_line = ncoeff) {
    std::string h = "KSIZE= 2036    NCOEFF= " + std::to_string(ncoeff_on_line) + "\n\n";
    h += "GROUP   1010\n\nJPL Planetary Ephemeris DE440/LE440\n\n";
    h += "GROUP   1030\n\n  2287184.50  2688976.50         32.\n\n";
    h += "GROUP   1050\n\n";
    // Three lines, where line j holds entry j of every de440_table item.
    for (int j = 0; j < 3; ++j) {
        for (const auto& item : de440_table) h += "  " + std::to_string(item[j]);
        h += "\n";
    }
    return h + "\nGROUP   1070\n";
}

// Record numbers within a file count from 1, whatever the grid number. Since 1018 = 339 × 3 + 1,
// the last of the 340 lines of a record holds value 1018 and two zeros.
std::string ascii_data(const std::vector<int>& records) {
    std::string f;
    int number = 1;
    for (int n : records) {
        const std::vector<double> v = de_values(n);
        f += "     " + std::to_string(number++) + "  1018\n";
        for (int i = 0; i < ncoeff; i += 3) {
            for (int k = i; k < i + 3; ++k) f += " " + ascii_number(k < ncoeff ? v[k] : 0.0);
            f += "\n";
        }
    }
    return f;
}

// A run_program call with the chosen standard streams closed.
RunResult tool_with_closed_streams(const ScratchDir& dir, const std::vector<std::string>& args,
                                   bool close_stdout, bool close_stderr) {
    testing_support::RunOptions options;
    options.arguments = args;
    options.close_stdout = close_stdout;
    options.close_stderr = close_stderr;
    return testing_support::run_program(testing_support::data_tool_binary(), dir.path(), options);
}

// Leaves out every name starting with '.', including . and .., and sorts the rest so comparisons
// do not depend on readdir order.
std::vector<std::string> names_in(const std::string& path) {
    std::vector<std::string> names;
    DIR* d = ::opendir(path.c_str());
    while (dirent* e = ::readdir(d)) {
        if (e->d_name[0] != '.') names.push_back(e->d_name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> names_in(const ScratchDir& dir) { return names_in(dir.path()); }

// Values 1019 to 1138 of a record converted from a published DE file.
std::string published_mark() {
    // 40 characters padded with NULs to 960 bytes, that is 120 values.
    const std::string words = "vorkane-data 1: from a published DE file";
    return words + std::string(960 - words.size(), '\0');
}

// n counts from 1, as in the tool's messages.
std::string out_record_at(const std::string& file, int n) {
    return file.substr((n - 1) * out_record, out_record);
}

TEST(DataToolConvert, PlacesEachRecordOnTheGridAndZeroesTheRest) {
    ScratchDir dir;
    dir.write("a.440", binary_file({1, 2, 5137}));
    dir.write("b.440", binary_file({5137, 12556}));  // overlaps a.440, equal
    dir.write("15502650.440", "an older file, replaced but for its mode");
    ::chmod(dir.file("15502650.440").c_str(), 0604);
    const RunResult run =
        run_data_tool(dir.path(), {"convert", "-o", "15502650.440", "a.440", "b.440"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    struct stat st;
    ASSERT_EQ(::stat(dir.file("15502650.440").c_str(), &st), 0);
    if (!testing_support::windows_programs()) {
        EXPECT_EQ(st.st_mode & 07777, 0604u);  // no such bits there
    }
    const std::string out = dir.read("15502650.440");
    // 12556 × 9104 = 114309824 bytes, whichever records the inputs hold.
    ASSERT_EQ(out.size(), 12556u * out_record);
    for (int n : {1, 2, 5137, 12556}) {
        EXPECT_EQ(out_record_at(out, n), record_bytes(de_values(n)) + published_mark()) << n;
    }
    // Absent records, both next to present ones and at the grid's end, are all zeros, mark
    // included.
    for (int n : {3, 5136, 5138, 12555})
        EXPECT_EQ(out_record_at(out, n), std::string(out_record, '\0'));
    EXPECT_NE(run.out.find("4 of 12556 records present"), std::string::npos) << run.out;
    // No temporary file remains beside the output.
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"15502650.440", "a.440", "b.440"}));
}

TEST(DataToolConvert, AsciiInputGivesTheSameBytesAsBinary) {
    ScratchDir dir;
    dir.write("bin.440", binary_file({5136, 5137, 5138}));
    dir.write("header.440", ascii_header());
    dir.write("ascp1.440", ascii_data({5136, 5137}));
    dir.write("ascp2.440", ascii_data({5137, 5138}));  // shares a record, as published files do
    ASSERT_EQ(run_data_tool(dir.path(), {"convert", "-o", "from-binary", "bin.440"}).exit_status,
              0);
    const RunResult run = run_data_tool(
        dir.path(), {"convert", "-o", "from-ascii", "header.440", "ascp1.440", "ascp2.440"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // == inside EXPECT_TRUE, so a failure does not print two strings of 114 MB.
    EXPECT_TRUE(dir.read("from-ascii") == dir.read("from-binary"));
}

struct Refusal {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // name, content
    std::vector<std::string> inputs;
    const char* message;  // part of standard error
};

// The record counts from 1 and the value from 0, and (record + 1) × 8144 skips the two header
// records. For example, with_value(good, 3, 500, NAN) writes at 4 × 8144 + 4000, which the tool
// reports as value 501.
std::string with_value(std::string file, size_t record, size_t value, double x) {
    store(file, (record + 1) * de_record + value * 8, x);
    return file;
}

// at is a byte offset into the header.
std::string with_int(std::string file, size_t at, int32_t x) {
    store(file, at, x);
    return file;
}

TEST(DataToolConvert, RefusalsNameFileAndRecordAndKeepTheOutput) {
    // Records 10 to 12 start at tmin + 288 = 2287472.5, then 2287504.5, then 2287536.5.
    const std::string good = binary_file({10, 11, 12});
    const std::string ascii_ok = ascii_data({10, 11});
    // The layout patches write 12 bytes per item from byte 2696, and the expected messages read
    // the second int32 as a coefficient count: 2696 + 12 × 3 + 4 is item 4's. The off-the-grid
    // case starts record 2 (grid 11) at 2287505 instead of 2287504.5, and the span case ends
    // record 1 at tmin + 16 = 2287200.5.
    const std::vector<Refusal> refusals = {
        {"truncated record",
         {{"x.440", good.substr(0, good.size() - 100)}},
         {"x.440"},
         "x.440: data record 3 is truncated: 8044 of 8144 bytes"},
        {"short file",
         {{"x.440", good.substr(0, 2000)}},
         {"x.440"},
         "x.440: bad header: file too short"},
        {"no data header records",
         {{"x.440", good.substr(0, de_record)}},
         {"x.440"},
         "x.440: bad header: the two header records are incomplete"},
        {"layout mismatch",
         {{"x.440", with_int(good, 2696 + 12 * 3 + 4, 12)}},
         {"x.440"},
         "x.440: layout mismatch for item 4 (Mars): start 309, 12 coefficients"},
        {"NCOEFF beyond a record",
         {{"x.440", with_int(good, 2696 + 12 * 11 + 4, 100)}},
         {"x.440"},
         "x.440: bad header: NCOEFF 1618 is outside 818 to 1138"},
        {"off the grid",
         {{"x.440", with_value(good, 2, 0, tmin + 32.0 * 10 + 0.5)}},
         {"x.440"},
         "x.440: data record 2: dates 2287505 to 2287536.5 are not a 32-day record"},
        {"span not 32 days",
         {{"x.440", with_value(good, 1, 1, tmin + 16.0)}},
         {"x.440"},
         "x.440: data record 1: dates 2287472.5 to 2287200.5 are not"},
        {"not finite",
         {{"x.440", with_value(good, 3, 500, NAN)}},
         {"x.440"},
         "x.440: data record 3: value 501 is not a finite number"},
        {"conflict",
         {{"x.440", good}, {"y.440", with_value(binary_file({12}), 1, 7, 1.5)}},
         {"x.440", "y.440"},
         "y.440: data record 1: record 12 (JD 2287536.5) differs from the same record in "
         "x.440: data record 3"},
        {"missing input", {{"x.440", good}}, {"x.440", "nothing.440"}, "Cannot open 'nothing.440'"},
        {"output as input",
         {{"x.440", good}},
         {"x.440", "15502650.440"},
         "15502650.440: is the output file '15502650.440' itself"},
        {"headers only",
         {{"x.440", binary_header()}},
         {"x.440"},
         "the inputs hold no data record; '15502650.440' left as it was"},
        {"ASCII header only",
         {{"h.440", ascii_header()}},
         {"h.440"},
         "the inputs hold no data record; '15502650.440' left as it was"},
        {"ASCII without header",
         {{"a.440", ascii_ok}},
         {"a.440"},
         "a.440: ASCII data file, but no ASCII header file came before it"},
        {"ASCII truncated record",
         {{"h.440", ascii_header()}, {"a.440", ascii_ok.substr(0, ascii_ok.size() - 400)}},
         {"h.440", "a.440"},
         "a.440: data record 2 (line"},
        {"ASCII NCOEFF differs",
         {{"h.440", ascii_header()}, {"a.440", "     1  1000\n" + ascii_ok.substr(13)}},
         {"h.440", "a.440"},
         "a.440: data record 1 (line 1): record of 1000 values, the header says NCOEFF 1018"},
        {"ASCII header inconsistent",
         {{"h.440", ascii_header(1000)}, {"a.440", ascii_ok}},
         {"h.440", "a.440"},
         "h.440: bad header: the layout table needs 1018 values, NCOEFF is 1000"},
        {"ASCII with a NUL byte",
         {{"h.440", ascii_header()},
          {"a.440", ascii_ok.substr(0, 40) + std::string(1, '\0') + ascii_ok.substr(41)}},
         {"h.440", "a.440"},
         "a.440: line 2: byte 0x00 is not text (a DE ASCII file holds text only)"},
        {"ASCII bad number",
         {{"h.440", ascii_header()}, {"a.440", "  1  1018\n 0.12D+07 0.1x2D+07\n"}},
         {"h.440", "a.440"},
         "a.440: data record 1 (line 2): \"0.1x2D+07\" is not a finite number"},
    };
    // A fresh directory per case, with the output already holding "old content".
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        ScratchDir dir;
        dir.write("15502650.440", "old content");
        for (const auto& [name, content] : r.files) dir.write(name, content);
        std::vector<std::string> args = {"convert", "-o", "15502650.440"};
        args.insert(args.end(), r.inputs.begin(), r.inputs.end());
        const RunResult run = run_data_tool(dir.path(), args);
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_NE(run.err.find(r.message), std::string::npos) << run.err;
        EXPECT_EQ(dir.read("15502650.440"), "old content");
        // One more than the inputs, for the output. Anything further is a leftover from the tool.
        EXPECT_EQ(names_in(dir).size(), r.files.size() + 1) << "a temporary file was left";
    }
}

TEST(DataToolConvert, BadStepIsABadHeader) {
    ScratchDir dir;
    std::string file = binary_file({10});
    // Byte 2668 of the header holds the step as a double, as the expected message shows. It is
    // changed here from 32 to 16.
    store(file, 2668, 16.0);
    dir.write("x.440", file);
    const RunResult run = run_data_tool(dir.path(), {"convert", "-o", "out", "x.440"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.err.find("x.440: bad header: record step is not 32 days"), std::string::npos);
    // The output did not exist before and must not exist after the refusal.
    EXPECT_FALSE(dir.exists("out"));
}

// A data file of 12556 records holding only these, the rest a hole.
void write_sparse_data_file(const std::string& path, const std::vector<int>& numbers,
                            const std::vector<std::string>& records) {
    // Writes a full-length file in which unwritten records read back as zeros. On file systems
    // with holes they take no space.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 12556 * static_cast<off_t>(out_record)), 0);
    for (size_t i = 0; i < numbers.size(); ++i) {
        // Record numbers[i] goes to (n − 1) × 9104. records[i] must hold at least 9104 bytes.
        ASSERT_EQ(::pwrite(fd, records[i].data(), out_record,
                           (numbers[i] - 1) * static_cast<off_t>(out_record)),
                  static_cast<ssize_t>(out_record));
    }
    ::close(fd);
}

TEST(DataToolCheck, ReportsRecordsSpanAndProblems) {
    ScratchDir dir;
    dir.write("x.440", binary_file({1, 2, 3, 100}));
    ASSERT_EQ(run_data_tool(dir.path(), {"convert", "-o", "good", "x.440"}).exit_status, 0);
    RunResult run = run_data_tool(dir.path(), {"check", "good"});
    EXPECT_EQ(run.exit_status, 0);
    // Records 1 to 3 span 2287184.5 to 2287184.5 + 96 = 2287280.5. Record 100 starts at tmin + 99
    // × 32 = 2290352.5.
    EXPECT_EQ(run.out,
              "good: 114309824 bytes, 12556 records of 9104 bytes\n"
              "records present: 4 of 12556: 1-3, 100\n"
              "dates covered: JD 2287184.5 to 2287280.5, JD 2290352.5 to 2290384.5\n"
              "made from: a published DE file\n"
              "well-formed\n");

    // Values 1019 to 1138 hold the tool's mark, or zeros in files of earlier
    // versions; anything else there is not the tool's.
    const std::string good = dir.read("good");
    std::vector<std::string> unmarked, foreign;
    for (int n : {1, 2, 3, 100}) {
        // Bytes 8144 to 9103, the mark, are zeroed as in files of earlier versions.
        unmarked.push_back(out_record_at(good, n).replace(8144, 960, std::string(960, '\0')));
        foreign.push_back(out_record_at(good, n));
    }
    // foreign[3] is record 100. Byte 9000 lies inside its mark, which spans bytes 8144 to 9103.
    store(foreign[3], 9000, 1.0);
    write_sparse_data_file(dir.file("unmarked"), {1, 2, 3, 100}, unmarked);
    write_sparse_data_file(dir.file("foreign"), {1, 2, 3, 100}, foreign);
    run = run_data_tool(dir.path(), {"check", "unmarked"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_NE(run.out.find("made from: unmarked records (an earlier vorkane-data)\nwell-formed\n"),
              std::string::npos)
        << run.out;
    run = run_data_tool(dir.path(), {"check", "foreign"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.out.find(
                  "made from: a published DE file (3 records), records marked by something else "
                  "(1 records)\nproblem: record 100: values 1019 to 1138 hold what the tool never "
                  "writes there\nnot well-formed\n"),
              std::string::npos)
        << run.out;
    // 16 bytes, far from any size the tool accepts.
    dir.write("notes.txt", "not a data file\n");
    run = run_data_tool(dir.path(), {"check", "notes.txt"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(
        run.out,
        "notes.txt: 16 bytes: not a data file of the program (12556 records of 9104 bytes), a DE "
        "file or an SPK kernel\nmake the data file with: vorkane-data convert -o 15502650.440 "
        "linux_p1550p2650.440 (or de440.bsp)\nnot well-formed\n");

    std::string bad = dir.read("good");
    // Record 3 should start at tmin + 64 = 2287248.5, but now starts at tmin.
    store(bad, 2 * out_record, tmin);  // record 3 claims record 1's dates
    // Dropping the last byte also makes the length 114309823.
    dir.write("bad", bad.substr(0, bad.size() - 1));
    run = run_data_tool(dir.path(), {"check", "bad"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.out.find("problem: length: 114309823 bytes, expected 114309824"),
              std::string::npos);
    EXPECT_NE(run.out.find("problem: record 3: dates 2287184.5 to 2287280.5, expected 2287248.5 to "
                           "2287280.5"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("not well-formed"), std::string::npos);

    dir.write("zero", "");
    // Full length but all zeros, so the size is right yet no record holds data.
    ASSERT_EQ(::truncate(dir.file("zero").c_str(), 12556 * static_cast<off_t>(out_record)), 0);
    run = run_data_tool(dir.path(), {"check", "zero"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out,
              "zero: 114309824 bytes, 12556 records of 9104 bytes\n"
              "records present: 0 of 12556: none\n"
              "dates covered: none\n"
              "problem: no record holds data\n"
              "not well-formed\n");
}

TEST(DataToolCommands, UsageErrorsExitWithTwo) {
    ScratchDir dir;
    // Six argument lists: no arguments, no -o, -o twice, -o lacking its value at the end, check
    // without a file, and an unknown command.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{},
                                               {"convert", "x"},
                                               {"convert", "-o", "a", "-o", "b", "x"},
                                               {"convert", "x", "-o"},
                                               {"check"},
                                               {"frobnicate"}}) {
        const RunResult run = run_data_tool(dir.path(), args);
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_NE(run.err.find("usage: vorkane-data convert -o OUTPUT INPUT..."),
                  std::string::npos);
    }
}

TEST(DataToolExcerpts, ConvertedExcerptsHoldTheRecordsAndGiveTheReferenceOutputs) {
    const std::string data = testing_support::shared_data_dir();
    // The test is skipped when the shared data directory is absent.
    SKIP_WITHOUT_EXCERPTS(!data.empty());
    ScratchDir dir;
    const std::string excerpts = data + "/de440-excerpt/";
    const RunResult run = run_data_tool(
        dir.path(),
        {"convert", "-o", "15502650.440", excerpts + "p1999-2000.440", excerpts + "p2007.440"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string out = dir.read("15502650.440");
    int records = 0;
    for (const char* name : {"p1999-2000.440", "p2007.440"}) {
        const std::string in = testing_support::read_file(excerpts + name);
        // The excerpts hold only whole records after the two header records. Each record's grid
        // number comes from its start date.
        for (size_t at = 2 * de_record; at < in.size(); at += de_record, ++records) {
            double start;
            std::memcpy(&start, in.data() + at, 8);
            const int n = static_cast<int>((start - tmin) / 32.0) + 1;
            EXPECT_EQ(out_record_at(out, n), in.substr(at, de_record) + published_mark());
        }
    }
    // 18 records across both excerpts, all checked above.
    EXPECT_EQ(records, 18);
    // At each date, the converted file must make the program reproduce its reference output byte
    // for byte.
    for (const char* date : {"2451545.0", "2451620.25", "2454250.75"}) {
        dir.write("vorkane.in", std::string(date) + "\n");
        const RunResult program = testing_support::run_vorkane(dir.path());
        EXPECT_EQ(program.exit_status, 0) << program.err;
        EXPECT_TRUE(dir.read("vorkane.out") ==
                    testing_support::read_file(data + "/reference/" + date + ".out"))
            << date;
    }
}

// Run with standard error closed (but for the Windows programs), where its
// progress lines would go, so that the files it makes also show that they
// never take that stream's place.
TEST(DataToolDemo, MakesADirectoryTheProgramRunsInAtEveryDateOfTheSpan) {
    SKIP_FOR_ARM_PROGRAMS("a run of the program at every date: minutes under the emulator");
    ScratchDir dir;
    // The Windows programs keep standard error open.
    const bool close_stderr = !testing_support::windows_programs();
    const RunResult run = tool_with_closed_streams(dir, {"demo", "run"}, false, close_stderr);
    ASSERT_EQ(run.exit_status, 0);
    EXPECT_NE(run.out.find("APPROXIMATION"), std::string::npos);
    // The demo writes its own vorkane.in holding 2451545.0.
    EXPECT_EQ(testing_support::read_file(dir.file("run/vorkane.in")), "2451545.0\n");
    const RunResult check = run_data_tool(dir.path(), {"check", "run/15502650.440"});
    EXPECT_EQ(check.exit_status, 0) << check.out;
    EXPECT_NE(check.out.find("records present: 12556 of 12556: 1-12556\n"), std::string::npos);
    // The grid's first day, a date just inside record 1 (which ends at 2287216.5), then a date
    // well inside the span, and finally a date just before 2688976.5, the end given in the ASCII
    // header.
    for (const char* date : {"2287184.5", "2287216.4999", "2451545.0", "2600000.0", "2688976.49"}) {
        testing_support::write_file(dir.file("run/vorkane.in"), std::string(date) + "\n");
        const RunResult program = testing_support::run_vorkane(dir.file("run"));
        EXPECT_EQ(program.exit_status, 0) << date << program.err;
        EXPECT_EQ(program.err, "") << date;
        // 1567 = 27 + 20 × 77, the layout that states_of in the SPK tests reads.
        EXPECT_EQ(testing_support::read_file(dir.file("run/vorkane.out")).size(), 1567u) << date;
    }
}

// Progress and summaries written while standard output and standard error
// are closed are lost; they never end up inside the files the tool writes.
TEST(DataToolCommands, ClosedStandardStreamsLeaveTheFilesIntact) {
    SKIP_FOR_WINDOWS_PROGRAMS("closed standard streams");
    ScratchDir dir;
    std::vector<int> records;
    // 40 records, enough for the converted file to hold data past its first records.
    for (int n = 100; n < 140; ++n) records.push_back(n);
    dir.write("a.440", binary_file(records));
    ASSERT_EQ(run_data_tool(dir.path(), {"convert", "-o", "open.440", "a.440"}).exit_status, 0);
    const std::string converted = dir.read("open.440");
    // closing[0] closes standard output and closing[1] standard error. Both open is the reference
    // conversion just above.
    const bool closings[][2] = {{false, true}, {true, false}, {true, true}};
    for (const auto& closing : closings) {
        const std::string which = std::to_string(closing[0]) + std::to_string(closing[1]);
        const RunResult convert = tool_with_closed_streams(
            dir, {"convert", "-o", "closed.440", "a.440"}, closing[0], closing[1]);
        EXPECT_EQ(convert.exit_status, 0) << which;
        // Bytes must equal the reference conversion, so no lost report line ended up inside the
        // output.
        EXPECT_TRUE(dir.read("closed.440") == converted) << which;
    }
    // The demo, which writes its progress lines while it writes its files, is
    // run with standard error closed by DataToolDemo.MakesADirectory...
}

// A conversion ended by a signal or by the file-size limit leaves the output
// as it was and no temporary file; a limit whose signal is ignored is an
// ordinary error.
TEST(DataToolConvert, EndingsByLimitOrBrokenPipeLeaveNoTemporaryFile) {
    SKIP_FOR_WINDOWS_PROGRAMS("resource limits and broken pipes");
    struct Case {
        const char* name;
        testing_support::RunOptions options;
        int exit_status;
        int signal;
        const char* message;
    };
    std::vector<int> many;  // over 8 MB of input, so progress lines are written
    // 1100 × 8144 = 8958400 bytes, over 8 MB.
    for (int n = 1; n <= 1100; ++n) many.push_back(n);
    const std::string input = binary_file(many);
    std::vector<Case> cases(3);
    // With SIGXFSZ ignored, writing past the limit fails instead of ending the process, and the
    // tool reports it and exits with 1.
    cases[0] = {"limit, SIGXFSZ ignored", {}, 1, 0, "Cannot size '15502650.440.tmp-"};
    // 1 MiB, far below the 114309824 bytes of the output.
    cases[0].options.file_size_limit = 1 << 20;
    cases[0].options.ignored_signals = {SIGXFSZ};
    // With the signal at its default, the tool is killed by SIGXFSZ, which RunResult reports as
    // exit status -1 with the signal set.
    cases[1] = {"limit", {}, -1, SIGXFSZ, ""};
    cases[1].options.file_size_limit = 1 << 20;
    cases[2] = {"standard error a broken pipe", {}, -1, SIGPIPE, ""};
    cases[2].options.stderr_to_closed_pipe = true;
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        dir.write("x.440", input);
        dir.write("15502650.440", "old content");
        c.options.arguments = {"convert", "-o", "15502650.440", "x.440"};
        const RunResult run = testing_support::run_program(testing_support::data_tool_binary(),
                                                           dir.path(), c.options);
        EXPECT_EQ(run.exit_status, c.exit_status);
        EXPECT_EQ(run.signal, c.signal);
        // An empty message is found in any text, so the two signal cases are judged by status and
        // signal alone.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(dir.read("15502650.440"), "old content");
        // Only the two files written by the test remain: no temporary file and no other output.
        EXPECT_EQ(names_in(dir), (std::vector<std::string>{"15502650.440", "x.440"}));
    }
}

bool has_temporary(const ScratchDir& dir) {
    for (const std::string& name : names_in(dir)) {
        // rfind from position 0 only matches at the start, so this tests for the prefix.
        if (name.rfind("out.440.tmp-", 0) == 0) return true;
    }
    return false;
}

// The tool, its temporary file made, is held in the write of its summary
// line to a full standard error; any signal whose default action ends the
// process then removes the file and ends the tool, unless the caller ignored
// that signal (nohup), which the tool keeps.
TEST(DataToolConvert, SignalsRemoveTheTemporaryFileAndIgnoredOnesStayIgnored) {
    SKIP_FOR_WINDOWS_PROGRAMS("POSIX signals sent from outside");
    SKIP_FOR_ARM_PROGRAMS(
        "signals sent from outside reach the emulator, which waits in system calls of its own");
    struct Case {
        int signal;
        bool ignored;
    };
    // SIGHUP and SIGINT are first tried ignored. The list below tries them again unignored.
    std::vector<Case> cases = {{SIGHUP, true}, {SIGINT, true}};
    for (int sig : {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGPIPE, SIGXFSZ, SIGXCPU,   SIGUSR1,
                    SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT, SIGABRT,
                    SIGSEGV, SIGBUS,  SIGTRAP,   SIGSYS,  SIGFPE,  SIGILL,  SIGRTMIN,  SIGRTMAX}) {
#ifdef VORKANE_SANITIZE
        // The sanitizer run-time handles these itself, so the tool leaves them.
        if (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE) continue;
#endif
        cases.push_back({sig, false});
    }
    for (const Case c : cases) {
        SCOPED_TRACE(std::to_string(c.signal) + (c.ignored ? " ignored" : ""));
        ScratchDir dir;
        dir.write("x.440", binary_file({7}));
        testing_support::BackgroundOptions options;
        options.arguments = {"convert", "-o", "out.440", "x.440"};
        // The full pipe blocks the tool in its write to standard error, with its temporary file
        // already made.
        options.stderr_pipe_full = true;
        if (c.ignored) options.ignored_signals = {c.signal};
        testing_support::BackgroundProgram tool(testing_support::data_tool_binary(), dir.path(),
                                                options);
        // The test waits until the tool is held in a write system call, so the signal arrives at a
        // known point.
        ASSERT_TRUE(tool.wait_in_syscall(SYS_write, 2));
        ASSERT_TRUE(has_temporary(dir));
        tool.send(c.signal);
        const RunResult run = tool.finish();
        if (c.ignored) {
            // An ignored signal changes nothing: the conversion completes and the output replaces
            // nothing but is created.
            EXPECT_EQ(run.exit_status, 0) << run.err;
            EXPECT_EQ(names_in(dir), (std::vector<std::string>{"out.440", "x.440"}));
        } else {
            // Killed by that same signal, with the temporary file removed and no output made.
            EXPECT_EQ(run.signal, c.signal);
            EXPECT_EQ(names_in(dir), (std::vector<std::string>{"x.440"}));
        }
    }
}

// A symbolic-link output keeps the link and has its target replaced; an
// output that is no regular file is refused and left as it is. A FIFO or
// other non-regular input is refused at once, never waited on.
TEST(DataToolConvert, LinkOutputsAreFollowedAndFilesThatAreNotRegularRefused) {
    SKIP_FOR_WINDOWS_PROGRAMS("Linux symbolic links and FIFOs, which Wine shows as ordinary files");
    ScratchDir dir;
    dir.write("x.440", binary_file({7}));
    ASSERT_EQ(::mkdir(dir.file("real").c_str(), 0777), 0);
    dir.write("real/target.440", "old content");
    // A relative link, resolved against the scratch directory.
    ASSERT_EQ(::symlink("real/target.440", dir.file("out.440").c_str()), 0);
    RunResult run = run_data_tool(dir.path(), {"convert", "-o", "out.440", "x.440"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    char target[64] = {};
    // readlink adds no NUL, so the zeroed buffer supplies one. 15 is the length of
    // "real/target.440".
    EXPECT_EQ(::readlink(dir.file("out.440").c_str(), target, sizeof target - 1), 15);
    EXPECT_STREQ(target, "real/target.440");
    struct stat st;
    EXPECT_TRUE(::stat(dir.file("real/target.440").c_str(), &st) == 0 &&
                st.st_size == 12556 * 9104);
    // Nothing but the target remains in real, so no temporary file was left beside it.
    EXPECT_EQ(names_in(dir.file("real")), (std::vector<std::string>{"target.440"}));

    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("pipe", dir.file("to-pipe").c_str()), 0);
    // Both the FIFO itself and a link to it must be refused as outputs.
    for (const char* output : {"pipe", "to-pipe"}) {
        run = run_data_tool(dir.path(), {"convert", "-o", output, "x.440"});
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_NE(
            run.err.find(std::string("'") + output + "' is not a regular file; left as it was"),
            std::string::npos)
            << run.err;
    }
    // The FIFO is still a FIFO, neither replaced nor removed.
    EXPECT_TRUE(::stat(dir.file("pipe").c_str(), &st) == 0 && S_ISFIFO(st.st_mode));

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"convert", "-o", "new.440", "pipe"},
          std::vector<std::string>{"check", "pipe"}}) {
        testing_support::RunOptions options;
        options.arguments = args;
        // A blocking open of the FIFO, which has no writer, would end by this timeout rather than
        // hang the test.
        options.timeout_seconds = 10;
        run =
            testing_support::run_program(testing_support::data_tool_binary(), dir.path(), options);
        EXPECT_EQ(run.exit_status, 1) << args[0];
        EXPECT_NE(run.err.find("pipe: not a regular file"), std::string::npos) << run.err;
    }
    // The refused convert made no output.
    EXPECT_FALSE(dir.exists("new.440"));
}

// The reports on standard output are what check and convert answer; when
// they cannot be written the tool does not claim success, nor, after the
// output was replaced, that it was kept.
TEST(DataToolCommands, LostStandardOutputIsAFailure) {
    ScratchDir dir;
    dir.write("x.440", binary_file({7}));
    testing_support::RunOptions options;
    // Every write to /dev/full fails with ENOSPC.
    options.stdout_file = "/dev/full";
    options.arguments = {"convert", "-o", "out.440", "x.440"};
    RunResult run =
        testing_support::run_program(testing_support::data_tool_binary(), dir.path(), options);
    EXPECT_EQ(run.exit_status, 1);
    // The progress line on standard error is still written. The exit status is 1 although out.440
    // was written.
    EXPECT_EQ(run.err,
              "x.440: 1 data records read\n"
              "vorkane-data: 'out.440' written; only its summary could not be written to "
              "standard output: No space left on device\n");
    options.arguments = {"check", "out.440"};
    // check has nothing to report but its standard output, so losing it is the whole failure.
    run = testing_support::run_program(testing_support::data_tool_binary(), dir.path(), options);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, "vorkane-data: Cannot write standard output: No space left on device\n");
}

// An approximate data file never takes the place of a file already in the
// directory, nor does the demo's date replace the user's.
TEST(DataToolDemo, NeverReplacesFilesAlreadyThere) {
    SKIP_FOR_ARM_PROGRAMS("a run of the program at every date: minutes under the emulator");
    struct Case {
        const char* existing;
        const char* message;
    };
    // One case per file the demo would write.
    for (const Case c : {Case{"run/15502650.440", "'run/15502650.440' already exists"},
                         Case{"run/vorkane.in", "'run/vorkane.in' already exists"}}) {
        SCOPED_TRACE(c.existing);
        ScratchDir dir;
        ASSERT_EQ(::mkdir(dir.file("run").c_str(), 0777), 0);
        dir.write(c.existing, "the user's");
        const RunResult run = run_data_tool(dir.path(), {"demo", "run"});
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(dir.read(c.existing), "the user's");
        // The pre-existing file is the only entry, so the demo created nothing beside it.
        EXPECT_EQ(names_in(dir.file("run")).size(), 1u);
    }
    {
        // A data file converted into the directory while the demo runs stays.
        ScratchDir dir;
        testing_support::BackgroundOptions options;
        options.arguments = {"demo", "run"};
        testing_support::BackgroundProgram demo(testing_support::data_tool_binary(), dir.path(),
                                                options);
        bool started = false;
        // Polls up to 60000 times at 1 ms, about a minute, until the demo has put any entry in
        // run.
        for (int i = 0; i < 60000 && !started; ++i) {
            started = dir.exists("run") && !names_in(dir.file("run")).empty();
            if (!started) ::usleep(1000);
        }
        ASSERT_TRUE(started);
        // Written while the demo is still producing its data file.
        dir.write("run/15502650.440", "the user's");
        const RunResult run = demo.finish(120);
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_NE(run.err.find("'run/15502650.440' appeared meanwhile; left as it was"),
                  std::string::npos)
            << run.err;
        EXPECT_TRUE(dir.read("run/15502650.440") == "the user's");  // never a 114 MB dump
        // The user's file is all that remains in run: no temporary file and no vorkane.in.
        EXPECT_EQ(names_in(dir.file("run")), (std::vector<std::string>{"15502650.440"}));
    }
    ScratchDir dir;
    dir.write("plain", "a file");
    // A plain file given as the demo's directory.
    const RunResult run = run_data_tool(dir.path(), {"demo", "plain"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.err.find("'plain' is not a directory"), std::string::npos) << run.err;
}

}  // namespace
