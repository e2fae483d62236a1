// File connections: the three opening attempts, direction checks, record
// reads, the cut of an older output file and the write-out at close.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <string>

#include "diagnostics/options.hpp"
#include "fileio/unit_table.hpp"
#include "fileio/units.hpp"
#include "support/child_process.hpp"
#include "support/record_file.hpp"
#include "support/scratch_dir.hpp"

namespace {

using testing_support::ChildOptions;
using testing_support::run_in_child;
using testing_support::RunResult;
using testing_support::ScratchDir;

constexpr vkrt::Locus connect_in{"vorkane", 2, 10};
constexpr vkrt::Locus read_in{"vorkane", 3, 10};
constexpr vkrt::Locus connect_out{"vorkane", 4, 20};
constexpr vkrt::Locus write_out{"vorkane", 7, 20};
constexpr vkrt::Locus close_out{"vorkane", 9, 20};
constexpr vkrt::Locus connect_data{"vorkane", 29, 30};
constexpr vkrt::Locus read_data{"vorkane", 35, 30};

// Called in every child whose standard error is compared word for word; children that check only
// exit status or file content leave it out.
void quiet_settings() { vkrt::set_startup_settings({10308, 16383, 0, 0, 1, 0, 31}); }

// Sequential connection with record length 0, as the text units use.
void open_text(const vkrt::Locus& where, const char* name) {
    vkrt::open_unit(where, name, vkrt::Access::sequential, 0);
}

void write_statement(const char* text) {
    vkrt::Unit& unit = vkrt::begin_write(write_out);
    vkrt::put_bytes(unit, text, std::strlen(text));
    vkrt::end_write(unit);
}

// The child runs with the scratch directory as its working directory. The tests whose outcome
// rests on file modes refusing access ask for unprivileged.
ChildOptions in(const ScratchDir& dir, bool unprivileged = false) {
    ChildOptions options;
    options.directory = dir.path();
    options.unprivileged = unprivileged;
    return options;
}

// With umask cleared, the 0666 the connection asks for shows unchanged. Connecting to an existing
// file must leave its content alone until something is written.
TEST(Connect, CreatesAMissingFileEmptyWithMode0666AndNeverTruncates) {
    ScratchDir dir;
    dir.write("kept", "old content");
    RunResult r = run_in_child(
        [] {
            ::umask(0);
            open_text(connect_in, "vorkane.in");
            open_text(connect_out, "kept");
        },
        in(dir));
    EXPECT_EQ(r.exit_status, 0);
    struct stat st;
    ASSERT_EQ(::stat(dir.file("vorkane.in").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u);
    EXPECT_EQ(dir.read("kept"), "old content");
}

TEST(Connect, FailureNamesTheFileAndTheSystemErrorWithoutAFilePart) {
    ScratchDir dir;
    ::mkdir(dir.file("vorkane.in").c_str(), 0777);
    // A directory under the name makes every opening attempt fail. The header has no file part
    // because no connection was made.
    RunResult r = run_in_child(
        [] {
            quiet_settings();
            open_text(connect_in, "vorkane.in");
        },
        in(dir));
    EXPECT_EQ(r.exit_status, 2);
    EXPECT_EQ(r.err,
              "At line 2 of file vorkane (unit = 10)\n"
              "Run-time error: Cannot open file 'vorkane.in': Is a directory\n");
}

// A 0444 file fails the read-write attempt and connects read-only, so the refusal comes at the
// write statement and the file keeps its content. A 0222 file connects only write-only, so the
// record read is refused.
TEST(Connect, FallsBackToReadOnlyThenWriteOnly) {
    ScratchDir dir;
    dir.write("vorkane.out", "kept as it was\r\n");
    dir.write("writeonly", "");
    ::chmod(dir.file("vorkane.out").c_str(), 0444);
    ::chmod(dir.file("writeonly").c_str(), 0222);

    RunResult read_only = run_in_child(
        [] {
            quiet_settings();
            open_text(connect_out, "vorkane.out");
            write_statement("new\r\n");
        },
        in(dir, true));
    EXPECT_EQ(read_only.exit_status, 2);
    EXPECT_EQ(read_only.err,
              "At line 7 of file vorkane (unit = 20, file = 'vorkane.out')\n"
              "Run-time error: Cannot write to file opened for READ\n");
    EXPECT_EQ(dir.read("vorkane.out"), "kept as it was\r\n");

    RunResult write_only = run_in_child(
        [] {
            quiet_settings();
            // Record length 9104 is the 1138 doubles of a record at 8 bytes each.
            vkrt::open_unit(connect_data, "writeonly", vkrt::Access::direct, 9104);
            double record[1138];
            vkrt::read_record(read_data, 1, record);
        },
        in(dir, true));
    EXPECT_EQ(write_only.exit_status, 2);
    EXPECT_EQ(write_only.err,
              "At line 35 of file vorkane (unit = 30, file = 'writeonly')\n"
              "Run-time error: Cannot read from file opened for WRITE\n");
}

// In a 0555 directory the missing file cannot be created, so all attempts fail. The message
// carries the last attempt's error.
TEST(Connect, ReportsTheLastAttemptsErrorInALockedDirectory) {
    ScratchDir dir;
    ::mkdir(dir.file("locked").c_str(), 0555);
    ChildOptions options = in(dir, true);
    options.directory = dir.file("locked");
    RunResult r = run_in_child(
        [] {
            quiet_settings();
            open_text(connect_in, "vorkane.in");
        },
        options);
    EXPECT_EQ(r.exit_status, 2);
    EXPECT_EQ(r.err,
              "At line 2 of file vorkane (unit = 10)\n"
              "Run-time error: Cannot open file 'vorkane.in': Permission denied\n");
}

TEST(DirectRead, ChecksTheRecordNumberAgainstTheFile) {
    ScratchDir dir;
    {
        testing_support::RecordFile data(dir.file("two"), 2);
        // Resized to two whole records plus 9103 bytes, one byte short of a third, so record 3
        // counts as non-existing: only whole records exist.
        testing_support::RecordFile partial(dir.file("partial"), 3);
        partial.resize(2 * 9104 + 9103);
    }
    struct RecordCase {
        const char* file;
        int32_t record;
        const char* want;  // nullptr: read normally
    };
    const RecordCase cases[] = {
        {"two", 1, nullptr},
        {"two", 2, nullptr},
        {"two", 3, "Non-existing record number"},
        {"two", 0, "Record number must be positive"},
        {"two", -2147483647 - 1, "Record number must be positive"},
        {"partial", 2, nullptr},
        {"partial", 3, "Non-existing record number"},
        {"missing", 1, "Non-existing record number"},
    };
    for (const RecordCase& c : cases) {
        RunResult r = run_in_child(
            [&] {
                quiet_settings();
                vkrt::open_unit(connect_data, c.file, vkrt::Access::direct, 9104);
                double record[1138];
                vkrt::read_record(read_data, c.record, record);
            },
            in(dir));
        if (c.want == nullptr) {
            EXPECT_EQ(r.exit_status, 0) << c.file << " " << c.record;
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_EQ(r.exit_status, 2);
            EXPECT_EQ(r.err, std::string("At line 35 of file vorkane (unit = 30, file = '") +
                                 c.file + "')\nRun-time error: " + c.want + "\n");
        }
    }
    // Connecting to the missing name creates it empty, so reading record 1 fails on size, and the
    // file stays empty afterwards.
    EXPECT_EQ(dir.read("missing"), "");
}

// The first read takes the size learned at the connection; every later read
// asks the system again, so a record added meanwhile can be read.
TEST(DirectRead, LaterReadsSeeTheFileAsItIsNow) {
    ScratchDir dir;
    testing_support::RecordFile(dir.file("data"), 1);
    RunResult r = run_in_child(
        [&] {
            quiet_settings();
            vkrt::open_unit(connect_data, "data", vkrt::Access::direct, 9104);
            double record[1138];
            vkrt::read_record(read_data, 1, record);
            // Truncating to two records grows the file from one. Record 2 can be read only because
            // the second read asks the system for the size again.
            if (::truncate("data", 2 * 9104) != 0) std::exit(1);
            vkrt::read_record(read_data, 2, record);
        },
        in(dir));
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.err, "");
}

// Record 2 starts at offset 9104. Its grid dates are the range start 2287184.5 plus 32 days and
// plus 64 days, and the last slot carries a marker.
TEST(DirectRead, DeliversTheRecordsBytesAtItsOffset) {
    ScratchDir dir;
    testing_support::Record second = testing_support::grid_record(2);
    second[1137] = -1.25;
    testing_support::RecordFile(dir.file("data"), 3).put(2, second);
    RunResult r = run_in_child(
        [&] {
            vkrt::open_unit(connect_data, "data", vkrt::Access::direct, 9104);
            double record[1138];
            vkrt::read_record(read_data, 2, record);
            std::exit(
                record[0] == 2287216.5 && record[1] == 2287248.5 && record[1137] == -1.25 ? 0 : 1);
        },
        in(dir));
    EXPECT_EQ(r.exit_status, 0);
}

// Old contents that are empty, shorter and longer than the new output. The file must end up
// holding exactly the new records, so the longer one has to be cut.
TEST(SequentialWrite, ReplacesOlderContentOfAnyLength) {
    const char* olds[] = {"", "short\r\n",
                          "a much longer old content that runs past the new records\r\n"};
    for (const char* old : olds) {
        ScratchDir dir;
        dir.write("vorkane.out", old);
        RunResult r = run_in_child(
            [] {
                open_text(connect_out, "vorkane.out");
                write_statement("first\r\n");
                write_statement("second\r\n");
                vkrt::close_unit(close_out);
            },
            in(dir));
        EXPECT_EQ(r.exit_status, 0);
        EXPECT_EQ(dir.read("vorkane.out"), "first\r\nsecond\r\n") << "old: " << old;
    }
}

TEST(SequentialWrite, AFailedWriteOutAtCloseIsReportedNotPassedAsSuccess) {
    ScratchDir dir;
    ASSERT_EQ(::symlink("/dev/full", dir.file("vorkane.out").c_str()), 0);
    RunResult r = run_in_child(
        [] {
            quiet_settings();
            open_text(connect_out, "vorkane.out");
            write_statement("first\r\n");
            vkrt::close_unit(close_out);
        },
        in(dir));
    EXPECT_EQ(r.exit_status, 2);
    EXPECT_EQ(r.err,
              "At line 9 of file vorkane (unit = 20, file = 'vorkane.out')\n"
              "Run-time error: No space left on device\n");
}

// Without a close, the buffered output is written at exit. On /dev/full the loss is reported with
// the line of the last write statement, not dropped silently.
TEST(SequentialWrite, OutputLeftInTheBufferAtExitIsWrittenOrReported) {
    ScratchDir dir;
    RunResult written = run_in_child(
        [] {
            open_text(connect_out, "vorkane.out");
            write_statement("first\r\n");
        },
        in(dir));
    EXPECT_EQ(written.exit_status, 0);
    EXPECT_EQ(dir.read("vorkane.out"), "first\r\n");

    ASSERT_EQ(::symlink("/dev/full", dir.file("full").c_str()), 0);
    RunResult lost = run_in_child(
        [] {
            quiet_settings();
            open_text(connect_out, "full");
            write_statement("first\r\n");
        },
        in(dir));
    EXPECT_EQ(lost.exit_status, 2);
    EXPECT_EQ(lost.err,
              "At line 7 of file vorkane (unit = 20, file = 'full')\n"
              "Run-time error: No space left on device\n");
}

TEST(SequentialWrite, ACutThatTheFileRefusesIsReported) {
    // The older content puts the connection before the end of the file, so
    // the statement's end cuts the file; the connection's file is then
    // swapped for a pipe, which cannot be cut (EINVAL). The position comes
    // from the unit's own count, not from asking the descriptor.
    ScratchDir dir;
    dir.write("vorkane.out", "older content\r\n");
    RunResult r = run_in_child(
        [] {
            quiet_settings();
            open_text(connect_out, "vorkane.out");
            int ends[2];
            // dup2 puts the pipe's write end under the unit's own descriptor number, so the unit
            // writes into the pipe without knowing it.
            if (::pipe(ends) != 0 || ::dup2(ends[1], vkrt::find_unit(20)->fd) < 0) ::_exit(99);
            write_statement("first\r\n");
        },
        in(dir));
    EXPECT_EQ(r.exit_status, 2);
    EXPECT_EQ(r.err,
              "At line 7 of file vorkane (unit = 20, file = 'vorkane.out')\n"
              "Run-time error: Invalid argument\n");
    // The statement's bytes went into the pipe and the cut failed, so the file on disk keeps its
    // older content.
    EXPECT_EQ(dir.read("vorkane.out"), "older content\r\n");
}

TEST(SequentialRead, TakesEveryByteThenKeepsReportingTheEnd) {
    ScratchDir dir;
    dir.write("vorkane.in", std::string("2\xff\r\n", 4));
    RunResult r = run_in_child(
        [] {
            open_text(connect_in, "vorkane.in");
            vkrt::Unit& unit = vkrt::begin_read(read_in);
            // 0xff must come back as 255, not as a negative char. After the last byte, -1 must be
            // returned on every later call, not only the first.
            const int want[] = {'2', 0xff, '\r', '\n', -1, -1};
            for (int w : want) {
                if (vkrt::take_byte(unit) != w) std::exit(1);
            }
        },
        in(dir));
    EXPECT_EQ(r.exit_status, 0);
}

}  // namespace
