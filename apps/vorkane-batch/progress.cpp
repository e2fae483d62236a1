// The progress line.
#include "progress.hpp"

#include <cstdio>

#include "platform/files.hpp"

namespace batch {

namespace {

// The first line as soon as 1024 dates are done, then at most five a second.
constexpr std::chrono::milliseconds redraw_interval(200);

}  // namespace

// last_ starts one interval before start_, so the first redraw draws at once; shown_ requires
// total > 0, which keeps redraw's division by total_ off zero.
Progress::Progress(bool wanted, uint64_t total)
    : shown_(wanted && total > 0 && vkrt::os::terminal(2)),
      total_(total),
      start_(std::chrono::steady_clock::now()),
      last_(start_ - redraw_interval) {}

void Progress::redraw(uint64_t done, uint64_t dates) {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < redraw_interval) return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double percent = 100.0 * static_cast<double>(done) / static_cast<double>(total_);
    // Percent is capped at 100, since done may pass total; the leading carriage return draws over
    // the previous line.
    std::fprintf(stderr, "\rvorkane-batch: %3.0f%%, %llu dates, %.0f dates/s ",
                 percent > 100 ? 100 : percent, static_cast<unsigned long long>(dates),
                 static_cast<double>(dates) / seconds);
    std::fflush(stderr);
    line_open_ = true;
}

void Progress::clear() {
    if (!line_open_) return;
    // Sixty spaces between two carriage returns blank the line and leave the cursor at its start.
    std::fprintf(stderr, "\r%60s\r", "");
    std::fflush(stderr);
    line_open_ = false;
}

}  // namespace batch
