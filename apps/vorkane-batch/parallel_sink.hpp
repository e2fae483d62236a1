// Dates evaluated and edited on several threads, each with its own library
// handle, and written in the order they came, byte for byte what one
// thread writes. Whole lines of the input go to the threads as they are,
// to be read there too; dates read on the calling thread (a line that
// reached past the input's buffer, the dates of a range) go as dates.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "date_sink.hpp"
#include "input_lines.hpp"

namespace batch {

class ParallelSink final : public DateSink {
public:
    // Dates go to the threads in chunks of this many: enough that waking a
    // thread costs little beside the chunk's work (half a millisecond and
    // more) even on a loaded machine, few enough that the chunks in flight
    // stay small (a few megabytes of csv) and the threads end together.
    static constexpr size_t chunk_dates = 512;

    ParallelSink(const OutputForm& form, std::FILE* out, const char* what, Progress* progress);
    ~ParallelSink() override;
    ParallelSink(const ParallelSink&) = delete;
    ParallelSink& operator=(const ParallelSink&) = delete;

    // Opens a handle on `data` per thread and starts the threads; an errno
    // value when a handle cannot be opened or no thread can be started.
    int start(const char* data, unsigned threads);

    // Takes the whole lines the input's buffer holds, as many as the chunk
    // being filled has room for, the first numbered `first_number`; their
    // count (0 when the buffer holds no whole line).
    size_t take_lines(InputLines& lines, uint64_t first_number);

    void put(const long double& date, uint64_t number) override;
    void bad(uint64_t number, const std::string& message) override;
    void sync() override;
    bool finish() override;
    bool any_bad() const override { return any_bad_; }
    bool output_failed() const override { return output_.failed(); }
    int output_error() const override { return output_.error(); }

private:
    // A date, or a run of `lines` whole lines of Chunk::text from
    // `text_begin` on, the first numbered `number`.
    struct Date {
        long double date;
        uint64_t number;
        int scan_message;  // an index into Chunk::scan_messages, or -1
        size_t lines = 0;
        size_t text_begin = 0;
    };
    // A message and where it stands in the chunk's output.
    struct Report {
        size_t at;
        uint64_t number;
        std::string message;
    };
    struct Chunk {
        std::vector<Date> dates;
        size_t count = 0;  // dates and lines
        std::string text;
        std::vector<std::string> scan_messages;
        std::string output;
        std::vector<Report> reports;
        bool taken = false;
        bool done = false;
    };

    // A chunk to fill: one written before, emptied with its room kept, so
    // that a run reuses a few chunks' memory instead of asking for more.
    std::unique_ptr<Chunk> fresh_chunk();

    void work(vorkane_ephemeris* eph);
    void evaluate(vorkane_ephemeris* eph, Chunk& chunk);
    void evaluate_lines(vorkane_ephemeris* eph, Chunk& chunk, const Date& run);
    void add(Date date);
    void send();
    void wait_for_oldest(size_t count);
    void write_done();

    const OutputForm& form_;
    Output output_;
    bool any_bad_ = false;
    std::unique_ptr<Chunk> filling_;
    std::vector<vorkane_ephemeris*> handles_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable work_ready_;
    std::condition_variable chunk_done_;            // the awaited chunk is done
    const Chunk* awaited_ = nullptr;                // what the calling thread waits for
    std::deque<std::unique_ptr<Chunk>> in_flight_;  // in their order
    std::vector<std::unique_ptr<Chunk>> spare_;     // written, on this thread only
    size_t most_in_flight_ = 0;
    bool stopping_ = false;
};

}  // namespace batch
