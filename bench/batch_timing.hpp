// The clock and the summary that the ratio benchmarks share: processor time
// of the calling thread, and the median of a round's batches.
#pragma once

#include <algorithm>
#include <ctime>
#include <vector>

namespace bench {

// Nanoseconds of processor time the calling thread has used.
inline double cpu_now() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e9 + t.tv_nsec;
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace bench
