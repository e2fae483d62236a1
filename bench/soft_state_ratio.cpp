// The evaluation of a state in the software extended format against the
// same evaluation on the x87 unit, side by side: short batches of each in
// turn over records of ephemeris-size coefficients held in memory, timed by
// the thread's CPU clock. Prints the median time per state of each and
// their ratio. The record is held already: this is the evaluation alone.
// usage: soft_state_ratio [ROUNDS]

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "batch_timing.hpp"
#include "ephemeris/state_evaluation.hpp"
#include "platform/soft_real.hpp"

namespace {

using bench::cpu_now;
using bench::median;

constexpr int batch = 100;
constexpr int record_count = 16;
constexpr double first_start = 2451536.5;

std::vector<double> records[record_count];

void make_records() {
    uint64_t seed = 12345;
    for (int n = 0; n < record_count; ++n) {
        std::vector<double>& r = records[n];
        r.resize(1139);
        r[1] = first_start + 32.0 * n;
        r[2] = r[1] + 32.0;
        for (int i = 3; i <= 1138; ++i) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            r[i] = static_cast<double>(seed >> 11) / 9007199254740992.0 * 2.0e6 - 1.0e6;
        }
    }
}

double day_offset(int i) { return (i * 37 % 1024) * (32.0 / 1024); }

uint64_t sink;

#if defined(__x86_64__) || defined(__i386__)
void x87_state(int i) {
    long double s[66], tc[16], tcp[16];
    const std::vector<double>& r = records[i % record_count];
    const long double date = r[1] + static_cast<long double>(day_offset(i));
    ephemeris::evaluate_state(r.data(), {tc, tcp}, date, 1, s);
    uint64_t bits;
    __builtin_memcpy(&bits, &s[3], sizeof bits);
    sink += bits;
}
#endif

void software_state(int i) {
    softx::Real s[66], tc[16], tcp[16];
    const std::vector<double>& r = records[i % record_count];
    const softx::Real date = softx::Real::widen(r[1]) + day_offset(i);
    ephemeris::evaluate_state(r.data(), {tc, tcp}, date, 1, s);
    sink += s[3].bits().significand;
}

double time_batch(void (*state)(int), int& i) {
    const double start = cpu_now();
    for (int k = 0; k < batch; ++k) state(i++);
    return (cpu_now() - start) / batch;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
    make_records();
    std::vector<double> software;
    int i = 0;
#if defined(__x86_64__) || defined(__i386__)
    std::vector<double> x87;
    for (int r = 0; r < rounds; ++r) {
        x87.push_back(time_batch(x87_state, i));
        software.push_back(time_batch(software_state, i));
    }
    std::printf("evaluation per state: x87 %7.0f ns  software %7.0f ns  ratio %.1f\n", median(x87),
                median(software), median(software) / median(x87));
#else
    for (int r = 0; r < rounds; ++r) software.push_back(time_batch(software_state, i));
    std::printf("evaluation per state: software %7.0f ns\n", median(software));
#endif
    return sink == 12345;
}
