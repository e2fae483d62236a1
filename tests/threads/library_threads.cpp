// Handles in threads under ThreadSanitizer: one handle per thread, several
// threads at once over the same data file, each thread's states compared
// byte for byte with those one handle gives in the main thread first. A data
// race anywhere in the library (shared state between handles) is reported
// by the sanitizer and ends the run with a failure.
// usage: library_threads [THREADS]
// Ends with the line "N passed, N failed, N skipped".
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ephemeris/file_layout.hpp"
#include "vorkane.h"

namespace {

constexpr int first_filled = 5000;
constexpr int filled = 8;

using State = std::vector<unsigned char>;  // 66 slots of 10 bytes

// A full-length sparse file, `filled` records on the grid with random
// coefficients.
bool write_data_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::ftruncate(fd, ephemeris::file_bytes) != 0) return false;
    std::mt19937_64 random(31);
    std::uniform_real_distribution<double> coefficient(-1e8, 1e8);
    double record[ephemeris::record_values];
    bool written = true;
    for (int n = first_filled; n < first_filled + filled; ++n) {
        record[0] = ephemeris::first_date + ephemeris::record_days * (n - 1);
        record[1] = record[0] + ephemeris::record_days;
        for (int i = 2; i < ephemeris::record_values; ++i) record[i] = coefficient(random);
        const off_t at = static_cast<off_t>(n - 1) * ephemeris::record_bytes;
        written = written &&
                  ::pwrite(fd, record, sizeof record, at) == static_cast<ssize_t>(sizeof record);
    }
    return ::close(fd) == 0 && written;
}

std::vector<State> states_of(vorkane_ephemeris* eph, const std::vector<long double>& dates) {
    std::vector<State> states;
    for (const long double date : dates) {
        long double s[66];
        State bytes(66 * 10, 0xFF);
        if (vorkane_state(eph, date, s) == VORKANE_OK)
            for (int i = 0; i < 66; ++i) std::memcpy(&bytes[10 * i], &s[i], 10);
        states.push_back(bytes);
    }
    return states;
}

}  // namespace

int main(int argc, char** argv) {
    const int threads = argc > 1 ? std::atoi(argv[1]) : 4;
    char dir[] = "/tmp/vorkane-threads-XXXXXX";
    if (::mkdtemp(dir) == nullptr) return 1;
    const std::string path = std::string(dir) + "/15502650.440";
    if (!write_data_file(path)) return 1;

    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> offset(-16.0, ephemeris::record_days * filled + 16.0);
    std::vector<long double> dates(400);
    const double start = ephemeris::first_date + ephemeris::record_days * (first_filled - 1);
    for (long double& date : dates) date = start + static_cast<long double>(offset(random));
    vorkane_ephemeris* one = nullptr;
    if (vorkane_open(path.c_str(), &one) != 0) return 1;
    const std::vector<State> expected = states_of(one, dates);
    vorkane_close(one);

    // Each thread opens its own handle, goes through the dates in an order
    // of its own, asks for the spans, and closes it.
    std::vector<int> agreed(threads, 0);
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t) {
        running.emplace_back([&, t] {
            vorkane_ephemeris* eph = nullptr;
            if (vorkane_open(path.c_str(), &eph) != 0) return;
            std::vector<size_t> order(dates.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = (i * (2 * t + 1) + t) % order.size();
            std::vector<long double> mine;
            for (const size_t i : order) mine.push_back(dates[i]);
            const std::vector<State> got = states_of(eph, mine);
            double spans[2][2];
            bool same = vorkane_spans(eph, spans, 2) == 1;
            for (size_t k = 0; k < order.size(); ++k) same = same && got[k] == expected[order[k]];
            agreed[t] = same;
            vorkane_close(eph);
        });
    }
    for (std::thread& thread : running) thread.join();
    ::unlink(path.c_str());
    ::rmdir(dir);

    int passed = 0;
    for (int t = 0; t < threads; ++t) {
        if (agreed[t]) ++passed;
        else std::printf("thread %d: its states differ from one handle's in the main thread\n", t);
    }
    std::printf("%d passed, %d failed, 0 skipped\n", passed, threads - passed);
    return passed == threads ? 0 : 1;
}
