// The library's states per second for the same dates in order and in random
// order, side by side: short batches of each in turn, timed by the thread's
// CPU clock. The dates spread over the first RECORDS records of a data file
// whose records are all filled (the whole file by default: 114 MB, as a
// user's random dates over the ephemeris's span meet it). Prints the median
// of each and their ratio, random to in order; and, as the yardstick of the
// prefetch of a new record's lines, the random order through the same steps
// as vorkane_state but that prefetch. Then the same through vorkane_states,
// batches of 2000 dates a call, which asks for each date's record while the
// date before it is evaluated.
// usage: library_order [ROUNDS [RECORDS]]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <vector>

#include "batch_timing.hpp"
#include "ephemeris/file_layout.hpp"
#include "ephemeris/record_choice.hpp"
#include "ephemeris/state_evaluation.hpp"
#include "library/data_file.hpp"
#include "library/x87_settings.hpp"
#include "vorkane.h"

namespace {

using bench::cpu_now;
using bench::median;

constexpr int batch = 2000;
constexpr int date_count = 100000;

// Every record on the grid, its coefficients random of ephemeris size.
void write_full_file(const char* name) {
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) std::abort();
    std::mt19937_64 random(2026);
    std::uniform_real_distribution<double> coefficient(-1e6, 1e6);
    std::vector<double> record(ephemeris::record_values);
    for (int n = 1; n <= ephemeris::record_count; ++n) {
        record[0] = ephemeris::first_date + ephemeris::record_days * (n - 1);
        record[1] = record[0] + ephemeris::record_days;
        for (int i = 2; i < ephemeris::record_values; ++i) record[i] = coefficient(random);
        if (::write(fd, record.data(), ephemeris::record_bytes) != ephemeris::record_bytes)
            std::abort();
    }
    ::close(fd);
}

long double sink;

// vorkane_state's steps for a date in range, without the prefetch.
vorkane_library::MappedDataFile unprefetched_file;
long double unprefetched_tc[16], unprefetched_tcp[16];
int state_without_prefetch(vorkane_ephemeris*, long double date, long double* state) {
    const vorkane_library::ExtendedPrecisionScope precision;
    const double* record =
        vorkane_library::mapped_record(unprefetched_file, ephemeris::record_number(date));
    if (record == nullptr || !ephemeris::brackets(record, date))
        return VORKANE_RECORD_NOT_BRACKETING;
    ephemeris::evaluate_state(record, {unprefetched_tc, unprefetched_tcp}, date, 1, state);
    return VORKANE_OK;
}

using StateFunction = int (*)(vorkane_ephemeris*, long double, long double*);

// Nanoseconds per state of one batch, from dates[i] on (wrapping).
double time_batch(StateFunction state, vorkane_ephemeris* eph,
                  const std::vector<long double>& dates, size_t& i) {
    long double s[66];
    const double start = cpu_now();
    for (int k = 0; k < batch; ++k, i = (i + 1) % dates.size()) {
        if (state(eph, dates[i], s) != VORKANE_OK) std::abort();
        sink = sink + s[3];
    }
    return (cpu_now() - start) / batch;
}

// The same through one vorkane_states call on dates[i] to dates[i + batch - 1].
long double many_states[batch][66];
double time_many(vorkane_ephemeris* eph, const std::vector<long double>& dates, size_t& i) {
    const double start = cpu_now();
    if (vorkane_states(eph, batch, &dates[i], many_states, nullptr) != batch) std::abort();
    const double ns = (cpu_now() - start) / batch;
    sink = sink + many_states[batch - 1][3];
    i = (i + batch) % dates.size();
    return ns;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
    const int records = argc > 2 ? std::atoi(argv[2]) : ephemeris::record_count;
    if (rounds < 1 || records < 1 || records > ephemeris::record_count) {
        std::fputs("usage: library_order [ROUNDS [RECORDS]]\n", stderr);
        return 2;
    }
    char name[] = "/tmp/vorkane-order-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) return 1;
    ::close(fd);
    write_full_file(name);
    vorkane_ephemeris* eph = nullptr;
    if (vorkane_open(name, &eph) != 0 ||
        vorkane_library::map_data_file(name, &unprefetched_file) != 0)
        std::abort();

    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> offset(0.0, ephemeris::record_days * records);
    std::vector<long double> in_order(date_count);
    for (long double& date : in_order)
        date = ephemeris::first_date + static_cast<long double>(offset(random));
    std::sort(in_order.begin(), in_order.end());
    std::vector<long double> shuffled = in_order;
    std::shuffle(shuffled.begin(), shuffled.end(), random);

    // One pass of each first, so that every page of the file is mapped.
    size_t i = 0, j = 0, u = 0, mi = 0, mj = 0;
    for (size_t k = 0; k < in_order.size(); k += batch) {
        time_batch(vorkane_state, eph, in_order, i);
        time_batch(vorkane_state, eph, shuffled, j);
        time_batch(state_without_prefetch, eph, shuffled, u);
    }
    std::vector<double> ordered_ns, random_ns, unprefetched_ns, many_ordered_ns, many_random_ns;
    for (int r = 0; r < rounds; ++r) {
        ordered_ns.push_back(time_batch(vorkane_state, eph, in_order, i));
        random_ns.push_back(time_batch(vorkane_state, eph, shuffled, j));
        unprefetched_ns.push_back(time_batch(state_without_prefetch, eph, shuffled, u));
        many_ordered_ns.push_back(time_many(eph, in_order, mi));
        many_random_ns.push_back(time_many(eph, shuffled, mj));
    }
    const double ordered = median(ordered_ns), unordered = median(random_ns);
    const double unprefetched = median(unprefetched_ns);
    std::printf(
        "%d dates over %d records: in order %.0f ns (%.2f M/s), random order %.0f ns (%.2f M/s), "
        "ratio %.2f; random order without the prefetch %.0f ns, ratio %.2f\n",
        date_count, records, ordered, 1e3 / ordered, unordered, 1e3 / unordered,
        ordered / unordered, unprefetched, ordered / unprefetched);
    const double many_ordered = median(many_ordered_ns), many_random = median(many_random_ns);
    std::printf(
        "vorkane_states, %d dates a call: in order %.0f ns (%.2f M/s), random order %.0f ns "
        "(%.2f M/s), ratio %.2f\n",
        batch, many_ordered, 1e3 / many_ordered, many_random, 1e3 / many_random,
        many_ordered / many_random);
    vorkane_library::unmap_data_file(unprefetched_file);
    vorkane_close(eph);
    ::unlink(name);
    return sink == 12345.0L;
}
