// One-thread throughput of vorkane-batch in each format against the
// library's own loop, in interleaved rounds: each round times the library
// evaluating DATES dates in order in this process, then one batch run per
// format over the same dates (output to /dev/null), and prints dates per
// second of processor time (user + system, the child's own) and of wall
// time, and each format's share of the library loop's rate. With -j N the
// batch runs get -j 1 and -j N, and the wall-time ratio of the two; beside
// it the yardstick of the moment: the same ratio for N threads that only
// compute, against one thread doing their work in turn (N on a machine
// with N idle processors, less on a shared one). With --against OLD each
// batch run is paired with the same run of OLD just before it, and the end
// shows, per format, the median and range of the ratios of the new binary's
// time to the old one's (processor time with one thread, wall with N).
//   usage: batch_formats ROUNDS DATES VORKANE_BATCH [-j N] [--against OLD] [FORMAT...]
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "batch_bench_data.h"
#include "vorkane.h"

namespace {

double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Timing {
    double processor;  // user + system
    double wall;
};

// Date i of `dates` spread evenly over the record's 32 days.
double date_of(int i, int dates) {
    return RECORD_START + VORKANE_RECORD_DAYS * (static_cast<double>(i) / dates);
}

Timing library_loop(int dates) {
    vorkane_ephemeris* eph = nullptr;
    if (vorkane_open("15502650.440", &eph) != 0) std::exit(1);
    long double state[66];
    long double sum = 0;
    const double wall = seconds(CLOCK_MONOTONIC);
    const double processor = seconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < dates; ++i) {
        if (vorkane_state(eph, date_of(i, dates), state) != VORKANE_OK) std::exit(1);
        sum += state[13];
    }
    const Timing t{seconds(CLOCK_PROCESS_CPUTIME_ID) - processor, seconds(CLOCK_MONOTONIC) - wall};
    vorkane_close(eph);
    if (sum != sum) std::puts("");  // keeps the loop
    return t;
}

volatile double spin_sink;

void spin() {
    double x = 0;
    for (long i = 0; i < 100000000; ++i) x += static_cast<double>(i) * 1e-9;
    spin_sink = x;
}

// Wall time of n spins in turn against n spins on n threads.
double parallel_yardstick(int n) {
    double start = seconds(CLOCK_MONOTONIC);
    for (int i = 0; i < n; ++i) spin();
    const double in_turn = seconds(CLOCK_MONOTONIC) - start;
    start = seconds(CLOCK_MONOTONIC);
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) threads.emplace_back(spin);
    for (std::thread& t : threads) t.join();
    return in_turn / (seconds(CLOCK_MONOTONIC) - start);
}

Timing batch_run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const double wall = seconds(CLOCK_MONOTONIC);
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double elapsed = seconds(CLOCK_MONOTONIC) - wall;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not end with status 0\n", argv[0]);
        std::exit(1);
    }
    const auto time_of = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return {time_of(usage.ru_utime) + time_of(usage.ru_stime), elapsed};
}

// "median M (LOW to HIGH)" of ratios.
void print_spread(const char* what, std::vector<double> ratios) {
    if (ratios.empty()) return;
    std::sort(ratios.begin(), ratios.end());
    std::printf(" %s median %.3f (%.3f to %.3f)", what, ratios[ratios.size() / 2], ratios.front(),
                ratios.back());
}

struct AgainstOld {
    std::vector<double> one;   // processor time, -j 1, new / old
    std::vector<double> many;  // wall, -j N, new / old
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: batch_formats ROUNDS DATES VORKANE_BATCH [-j N] [--against OLD] "
                     "[FORMAT...]\n");
        return 2;
    }
    const int rounds = static_cast<int>(std::strtol(argv[1], nullptr, 10));
    const int dates = static_cast<int>(std::strtol(argv[2], nullptr, 10));
    const std::string batch = argv[3];
    std::string threads;
    std::string old;
    std::vector<std::string> formats;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "-j") == 0 && i + 1 < argc) threads = argv[++i];
        else if (std::strcmp(argv[i], "--against") == 0 && i + 1 < argc) old = argv[++i];
        else formats.emplace_back(argv[i]);
    }
    std::map<std::string, AgainstOld> against;
    // The run of OLD with the same arguments, just before; the ratio of the
    // new run's time to it.
    const auto paired = [&](std::vector<std::string> arguments, bool wall, Timing& timing) {
        double ratio = 0;
        if (!old.empty()) {
            arguments[0] = old;
            const Timing before = batch_run(arguments);
            arguments[0] = batch;
            timing = batch_run(arguments);
            ratio = wall ? timing.wall / before.wall : timing.processor / before.processor;
        } else {
            timing = batch_run(arguments);
        }
        return ratio;
    };
    if (formats.empty()) formats = {"text", "raw", "csv", "json"};
    char dir[] = "/tmp/vorkane-batch-formats-XXXXXX";
    if (mkdtemp(dir) == nullptr || chdir(dir) != 0) return 1;
    make_data_file();
    FILE* list = std::fopen("dates", "w");
    for (int i = 0; i < dates; ++i) std::fprintf(list, "%.17g\n", date_of(i, dates));
    std::fclose(list);
    for (int r = 1; r <= rounds; ++r) {
        const Timing library = library_loop(dates);
        std::printf("round %d: library loop %9.0f dates/s (processor), %9.0f (wall)\n", r,
                    dates / library.processor, dates / library.wall);
        if (!threads.empty())
            std::printf(
                "  %s threads that only compute: %.2f times one thread\n", threads.c_str(),
                parallel_yardstick(static_cast<int>(std::strtol(threads.c_str(), nullptr, 10))));
        for (const std::string& format : formats) {
            std::vector<std::string> arguments = {batch, "--format", format, "-o", "/dev/null"};
            if (!threads.empty()) arguments.insert(arguments.end(), {"-j", "1"});
            arguments.push_back("dates");
            Timing one{};
            const double one_ratio = paired(arguments, false, one);
            std::printf("  %-5s %9.0f dates/s (processor), %9.0f (wall), %.2f of the library loop",
                        format.c_str(), dates / one.processor, dates / one.wall,
                        library.processor / one.processor);
            if (!old.empty()) {
                std::printf(", %.3f of OLD's time", one_ratio);
                against[format].one.push_back(one_ratio);
            }
            if (!threads.empty()) {
                arguments[arguments.size() - 2] = threads;
                Timing many{};
                const double many_ratio = paired(arguments, true, many);
                std::printf("; -j %s: %9.0f dates/s (wall), %.2f times -j 1", threads.c_str(),
                            dates / many.wall, one.wall / many.wall);
                if (!old.empty()) {
                    std::printf(", %.3f of OLD's time", many_ratio);
                    against[format].many.push_back(many_ratio);
                }
            }
            std::printf("\n");
        }
        std::fflush(stdout);
    }
    for (const auto& [format, ratios] : against) {
        std::printf("%-5s against OLD:", format.c_str());
        print_spread("processor time -j 1", ratios.one);
        print_spread(("wall -j " + threads).c_str(), ratios.many);
        std::printf("\n");
    }
    unlink("dates");
    unlink("15502650.440");
    rmdir(dir);
    return 0;
}
