// A one-line progress indicator on standard error, redrawn in place: the
// share of the work done and the dates per second. Shown only when standard
// error is a terminal and the amount of work is known.
#pragma once

#include <chrono>
#include <cstdint>

namespace batch {

class Progress {
public:
    // `total` in the units of update()'s `done` (dates of a range, bytes of
    // an input file); 0 when unknown, and then nothing is shown.
    Progress(bool wanted, uint64_t total);
    ~Progress() { clear(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Called for every date; draws the line once 1024 dates are done, then
    // redraws it at most five times a second.
    void update(uint64_t done, uint64_t dates) { update(done, dates, 1); }

    // The same for `count` dates at once.
    void update(uint64_t done, uint64_t dates, uint64_t count) {
        if (!shown_) return;
        const uint64_t before = calls_;
        calls_ += count;
        if (calls_ / 1024 != before / 1024) redraw(done, dates);
    }

    // Erases the line, so that a message or the shell's prompt starts clean.
    void clear();

private:
    void redraw(uint64_t done, uint64_t dates);

    bool shown_;
    uint64_t total_;
    uint64_t calls_ = 0;
    bool line_open_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace batch
