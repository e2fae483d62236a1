// The threads of a run: the calling thread fills chunks with whole lines and
// dates and writes the chunks' output in order; the workers read, evaluate
// and edit whole chunks.
#include "parallel_sink.hpp"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "date_line.hpp"

namespace batch {

ParallelSink::ParallelSink(const OutputForm& form, std::FILE* out, const char* what,
                           Progress* progress)
    : form_(form), output_(out, what, progress), filling_(std::make_unique<Chunk>()) {
    output_.records() = output_header(form);
}

ParallelSink::~ParallelSink() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    work_ready_.notify_all();
    for (std::thread& t : threads_) t.join();
    for (vorkane_ephemeris* eph : handles_) vorkane_close(eph);
}

int ParallelSink::start(const char* data, unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) {
        vorkane_ephemeris* eph = nullptr;
        if (const int error = vorkane_open(data, &eph); error != 0) return error;
        handles_.push_back(eph);
    }
    // Enough chunks ahead to keep every thread busy while the oldest is written.
    most_in_flight_ = 2 * static_cast<size_t>(threads) + 2;
    // A thread that cannot be made (no memory for its stack) leaves the
    // work to those that could; with none, the run cannot go on this way.
    for (vorkane_ephemeris* eph : handles_) {
        try {
            threads_.emplace_back([this, eph] { work(eph); });
        } catch (const std::system_error& e) {
            if (threads_.empty()) return e.code().value() != 0 ? e.code().value() : EAGAIN;
            break;
        }
    }
    return 0;
}

void ParallelSink::add(Date date) {
    filling_->count += date.lines > 0 ? date.lines : 1;
    filling_->dates.push_back(date);
    if (filling_->count >= chunk_dates) send();
}

size_t ParallelSink::take_lines(InputLines& lines, uint64_t first_number) {
    const size_t begin = filling_->text.size();
    const size_t count = lines.take_lines(filling_->text, chunk_dates - filling_->count);
    if (count > 0) add({0.0L, first_number, -1, count, begin});
    return count;
}

void ParallelSink::put(const long double& date, uint64_t number) { add({date, number, -1}); }

void ParallelSink::bad(uint64_t number, const std::string& message) {
    const int index = static_cast<int>(filling_->scan_messages.size());
    filling_->scan_messages.push_back(message);
    add({0.0L, number, index});
}

// Hands the chunk being filled to the workers, and writes the chunks that
// are done. While too many are in flight, waits until the older half of
// them are done: this thread then wakes once or twice for several chunks,
// not once for each.
void ParallelSink::send() {
    if (filling_->dates.empty()) return;
    size_t in_flight = 0;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        in_flight_.push_back(std::move(filling_));
        in_flight = in_flight_.size();
    }
    filling_ = fresh_chunk();
    work_ready_.notify_one();
    if (in_flight > most_in_flight_) wait_for_oldest(in_flight - most_in_flight_ / 2);
    write_done();
}

std::unique_ptr<ParallelSink::Chunk> ParallelSink::fresh_chunk() {
    if (spare_.empty()) return std::make_unique<Chunk>();
    std::unique_ptr<Chunk> chunk = std::move(spare_.back());
    spare_.pop_back();
    chunk->dates.clear();
    chunk->count = 0;
    chunk->text.clear();
    chunk->scan_messages.clear();
    chunk->output.clear();
    chunk->reports.clear();
    chunk->taken = false;
    chunk->done = false;
    return chunk;
}

void ParallelSink::sync() {
    send();
    size_t in_flight = 0;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        in_flight = in_flight_.size();
    }
    wait_for_oldest(in_flight);
    write_done();
    output_.flush();
}

// Waits until the oldest `count` chunks in flight are done. A worker wakes
// this thread only when it finishes the chunk waited for.
void ParallelSink::wait_for_oldest(size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // The newest of them not done yet, most likely the last to be done.
        awaited_ = nullptr;
        for (size_t i = 0; i < count && i < in_flight_.size(); ++i)
            if (!in_flight_[i]->done) awaited_ = in_flight_[i].get();
        if (awaited_ == nullptr) return;
        chunk_done_.wait(lock);
    }
}

// Writes the chunks at the front that are done, in their order.
void ParallelSink::write_done() {
    for (;;) {
        std::unique_ptr<Chunk> front;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (in_flight_.empty() || !in_flight_.front()->done) return;
            front = std::move(in_flight_.front());
            in_flight_.pop_front();
        }
        size_t from = 0;
        for (const Report& r : front->reports) {
            output_.write(front->output.data() + from, r.at - from);
            from = r.at;
            any_bad_ = true;
            output_.report(r.number, r.message);
        }
        output_.write(front->output.data() + from, front->output.size() - from);
        spare_.push_back(std::move(front));
    }
}

bool ParallelSink::finish() {
    sync();
    return !output_.failed();
}

void ParallelSink::work(vorkane_ephemeris* eph) {
    for (;;) {
        Chunk* chunk = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            work_ready_.wait(lock, [&] {
                if (stopping_) return true;
                for (const auto& c : in_flight_)
                    if (!c->taken) return true;
                return false;
            });
            if (stopping_) return;
            for (const auto& c : in_flight_) {
                if (!c->taken) {
                    chunk = c.get();
                    break;
                }
            }
            chunk->taken = true;
        }
        evaluate(eph, *chunk);
        bool awaited = false;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            chunk->done = true;
            awaited = chunk == awaited_;
        }
        if (awaited) chunk_done_.notify_one();
    }
}

void ParallelSink::evaluate(vorkane_ephemeris* eph, Chunk& chunk) {
    std::string message;
    for (const Date& d : chunk.dates) {
        if (d.lines > 0) {
            evaluate_lines(eph, chunk, d);
        } else if (d.scan_message >= 0) {
            chunk.reports.push_back(
                {chunk.output.size(), d.number, chunk.scan_messages[d.scan_message]});
        } else if (!evaluate_date(eph, form_, d.date, chunk.output, message)) {
            chunk.reports.push_back({chunk.output.size(), d.number, message});
        }
    }
}

namespace {

bool blank_line(const char* line, const char* end) {
    for (; line < end; ++line)
        if (*line != ' ' && *line != '\t' && *line != '\r' && *line != '\n') return false;
    return true;
}

}  // namespace

// Each line as the calling thread reads one: a blank line is passed over,
// any other gives a date or a message.
void ParallelSink::evaluate_lines(vorkane_ephemeris* eph, Chunk& chunk, const Date& run) {
    std::string message;
    const char* line = chunk.text.data() + run.text_begin;
    const char* const text_end = chunk.text.data() + chunk.text.size();
    for (size_t i = 0; i < run.lines; ++i) {
        // Each line of the run ends with its line feed.
        const auto* feed =
            static_cast<const char*>(std::memchr(line, '\n', static_cast<size_t>(text_end - line)));
        const char* end = feed + 1;
        if (!blank_line(line, end)) {
            long double date;
            const bool read = read_held_date(line, static_cast<size_t>(end - line), date, message);
            if (!read || !evaluate_date(eph, form_, date, chunk.output, message))
                chunk.reports.push_back({chunk.output.size(), run.number + i, message});
        }
        line = end;
    }
}

}  // namespace batch
