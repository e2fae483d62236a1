// The library as a careless caller meets it: records whose dates leave the
// 32-day grid, arguments that are null, names that are no regular file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <gtest/gtest.h>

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

}  // namespace
