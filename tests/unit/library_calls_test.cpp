// The library as a careless caller meets it: records whose dates leave the
// 32-day grid, arguments that are null, names that are no regular file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <cerrno>

#include "support/record_file.hpp"
#include "support/scratch_dir.hpp"
#include "vorkane.h"

namespace {

using testing_support::Record;
using testing_support::RecordFile;
using testing_support::ScratchDir;

// The bracket test belongs to every call, as it does to every run of the
// program: a record whose end date is its start date plus 16 brackets the
// first half of its span only, whichever date came first.
TEST(LibraryCalls, EveryCallTestsTheRecordsBracket) {
    ScratchDir dir;
    RecordFile file(dir.file("data"));
    Record half = testing_support::grid_record(5137);  // 2451536.5 to 2451552.5
    half[1] = half[0] + 16.0;
    file.put(5137, half);
    vorkane_ephemeris* eph = nullptr;
    ASSERT_EQ(vorkane_open(dir.file("data").c_str(), &eph), 0);
    const struct {
        long double date;
        int status;
    } calls[] = {
        {2451560.0L, VORKANE_RECORD_NOT_BRACKETING},
        {2451540.0L, VORKANE_OK},
        {2451552.5L, VORKANE_OK},  // the end date itself passes
        {2451560.0L, VORKANE_RECORD_NOT_BRACKETING},
        {2451552.75L, VORKANE_RECORD_NOT_BRACKETING},
        {2451536.5L, VORKANE_OK},
    };
    for (const auto& c : calls) {
        long double state[66];
        EXPECT_EQ(vorkane_state(eph, c.date, state), c.status) << static_cast<double>(c.date);
    }
    vorkane_close(eph);
}

TEST(LibraryCalls, NullArgumentsAreRefused) {
    ScratchDir dir;
    RecordFile file(dir.file("data"));
    file.put(5137, testing_support::grid_record(5137));
    const std::string path = dir.file("data");
    EXPECT_EQ(vorkane_open(path.c_str(), nullptr), EINVAL);
    vorkane_ephemeris* eph = reinterpret_cast<vorkane_ephemeris*>(&dir);
    EXPECT_EQ(vorkane_open(nullptr, &eph), EINVAL);
    EXPECT_EQ(eph, nullptr);

    ASSERT_EQ(vorkane_open(path.c_str(), &eph), 0);
    long double state[66];
    for (long double& slot : state) slot = 7.0L;
    EXPECT_EQ(vorkane_state(nullptr, 2451545.0L, state), VORKANE_INVALID_ARGUMENT);
    EXPECT_EQ(state[0], 7.0L);
    EXPECT_EQ(vorkane_state(eph, 2451545.0L, nullptr), VORKANE_INVALID_ARGUMENT);
    EXPECT_EQ(vorkane_state(eph, 2451545.0L, state), VORKANE_OK);
    EXPECT_STREQ(vorkane_status_text(VORKANE_INVALID_ARGUMENT), "A null handle or state array");

    // The calls on many dates refuse every date instead.
    const long double dates[2] = {2451545.0L, 2451546.0L};
    const double jd1[2] = {2451545.0, 2451546.0};
    long double states[2][66];
    unsigned char bytes[2][66][10];
    double hi[2][66], lo[2][66];
    const auto refuses_both = [](auto call) {
        int statuses[2] = {VORKANE_OK, VORKANE_OK};
        const size_t succeeded = call(statuses);
        return succeeded == 0 && statuses[0] == VORKANE_INVALID_ARGUMENT &&
               statuses[1] == VORKANE_INVALID_ARGUMENT;
    };
    EXPECT_TRUE(refuses_both([&](int* s) { return vorkane_states(nullptr, 2, dates, states, s); }));
    EXPECT_TRUE(refuses_both([&](int* s) { return vorkane_states(eph, 2, nullptr, states, s); }));
    EXPECT_TRUE(refuses_both([&](int* s) { return vorkane_states(eph, 2, dates, nullptr, s); }));
    EXPECT_TRUE(refuses_both(
        [&](int* s) { return vorkane_states_bytes(nullptr, 2, jd1, nullptr, bytes, s); }));
    EXPECT_TRUE(refuses_both(
        [&](int* s) { return vorkane_states_bytes(eph, 2, nullptr, nullptr, bytes, s); }));
    EXPECT_TRUE(refuses_both(
        [&](int* s) { return vorkane_states_bytes(eph, 2, jd1, nullptr, nullptr, s); }));
    EXPECT_TRUE(refuses_both(
        [&](int* s) { return vorkane_states_pairs(eph, 2, jd1, nullptr, hi, nullptr, s); }));
    EXPECT_TRUE(refuses_both(
        [&](int* s) { return vorkane_states_pairs(eph, 2, jd1, nullptr, nullptr, lo, s); }));
    EXPECT_EQ(vorkane_states(eph, 2, dates, states, nullptr), 2U);
    vorkane_close(eph);
    vorkane_close(nullptr);
}

// A FIFO with a writer already there (so that an open that waits for one
// returns at once), a device and a directory: none is a data file. The
// FIFO's writer must not be taken for a reader either.
TEST(LibraryCalls, OpenRefusesWhatIsNoRegularFile) {
    ScratchDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {fifo, VORKANE_NOT_A_REGULAR_FILE},
        {"/dev/null", VORKANE_NOT_A_REGULAR_FILE},
        {dir.path(), EISDIR},
    };
    for (const auto& c : cases) {
        vorkane_ephemeris* eph = reinterpret_cast<vorkane_ephemeris*>(&dir);
        EXPECT_EQ(vorkane_open(c.path.c_str(), &eph), c.error) << c.path;
        EXPECT_EQ(eph, nullptr) << c.path;
    }
    ::close(writer);
    EXPECT_STREQ(vorkane_status_text(VORKANE_NOT_A_REGULAR_FILE),
                 "Not a regular file (a FIFO, a device or a socket) and so no data file");
}

// Only a file of 12556 records can be a data file; what the others are is
// told from their first bytes.
TEST(LibraryCalls, OpenRefusesFilesOfAnotherSize) {
    ScratchDir dir;
    const std::string binary(16, '\x01');
    // A published binary file's head: titles and names, then start, end
    // and the step of 32 days (0x4040000000000000) at byte 2668.
    std::string de_binary_head = "JPL Planetary Ephemeris DE440/LE440";
    de_binary_head.resize(2668, ' ');
    de_binary_head += std::string("\0\0\0\0\0\0\x40\x40", 8);
    const struct {
        std::string name;
        std::string head;
        int64_t bytes;
        int result;
    } cases[] = {
        {"empty", "", 0, VORKANE_NOT_A_DATA_FILE},
        {"short", "", 5140LL * 9104, VORKANE_NOT_A_DATA_FILE},
        {"long", "", 12556LL * 9104 + 1, VORKANE_NOT_A_DATA_FILE},
        {"less a byte", "", 12556LL * 9104 - 1, VORKANE_NOT_A_DATA_FILE},
        {"de440.bsp", "DAF/SPK \x02\0\0\0\x06\0\0\0", 1024 * 20, VORKANE_SPK_KERNEL},
        {"old.bsp", "NAIF/DAF\x02\0\0\0\x06\0\0\0", 1024 * 20, VORKANE_SPK_KERNEL},
        {"lnxp1550p2650.440", de_binary_head, 8144 * 10, VORKANE_DE_FILE},
        {"header.440", "KSIZE= 2036    NCOEFF= 1018\n", 4000, VORKANE_DE_FILE},
        {"ascp02000.440", "     1  1018\n  0.2451536500000000D+07", 4000, VORKANE_DE_FILE},
        {"a text", "not a data file\n", 16, VORKANE_NOT_A_DATA_FILE},
        {"a title alone", "JPL Planetary Ephemeris DE440/LE440" + binary, 8144 * 10,
         VORKANE_NOT_A_DATA_FILE},
        {"two bytes", "DA", 2, VORKANE_NOT_A_DATA_FILE},
        {"full", "", 12556LL * 9104, 0},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file(c.name);
        {
            RecordFile sized(path, 0);
            sized.resize(c.bytes);
        }
        if (!c.head.empty()) {
            const int fd = ::open(path.c_str(), O_WRONLY);
            ASSERT_EQ(::pwrite(fd, c.head.data(), c.head.size(), 0),
                      static_cast<ssize_t>(c.head.size()));
            ::close(fd);
        }
        vorkane_ephemeris* eph = reinterpret_cast<vorkane_ephemeris*>(&dir);
        EXPECT_EQ(vorkane_open(path.c_str(), &eph), c.result) << c.name;
        EXPECT_EQ(eph == nullptr, c.result != 0) << c.name;
        vorkane_close(eph);
    }
    EXPECT_STREQ(vorkane_status_text(VORKANE_SPK_KERNEL),
                 "An SPK kernel, not a data file: make one of it with vorkane-data convert -o "
                 "15502650.440 KERNEL");
}

// The spans, worked out by hand from record n covering 2287184.5 + 32 (n - 1)
// to 2287184.5 + 32 n: records 1 and 2, 5, 7 (whose last value alone is not
// zero) and 12556, the last.
TEST(LibraryCalls, SpansAreTheRunsOfRecordsThatAreNotAllZero) {
    ScratchDir dir;
    RecordFile file(dir.file("data"));
    vorkane_ephemeris* eph = nullptr;
    ASSERT_EQ(vorkane_open(dir.file("data").c_str(), &eph), 0);
    double spans[5][2] = {};
    EXPECT_EQ(vorkane_spans(eph, spans, 5), 0u);
    vorkane_close(eph);

    for (int n : {1, 2, 5, 12556}) file.put(n, testing_support::grid_record(n));
    Record last_only{};
    last_only[1137] = -1e-300;
    file.put(7, last_only);
    ASSERT_EQ(vorkane_open(dir.file("data").c_str(), &eph), 0);
    EXPECT_EQ(vorkane_spans(eph, spans, 5), 4u);
    const double expected[4][2] = {{2287184.5, 2287248.5},
                                   {2287312.5, 2287344.5},
                                   {2287376.5, 2287408.5},
                                   {2688944.5, 2688976.5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(spans[i][0], expected[i][0]) << i;
        EXPECT_EQ(spans[i][1], expected[i][1]) << i;
    }
    // Fewer places than spans: the count all the same, nothing written past them.
    double two[3][2] = {{0, 0}, {0, 0}, {7, 7}};
    EXPECT_EQ(vorkane_spans(eph, two, 2), 4u);
    EXPECT_EQ(two[1][0], 2287312.5);
    EXPECT_EQ(two[2][0], 7.0);
    EXPECT_EQ(vorkane_spans(eph, nullptr, 0), 4u);
    EXPECT_EQ(vorkane_spans(nullptr, spans, 5), 0u);
    vorkane_close(eph);
}

}  // namespace
