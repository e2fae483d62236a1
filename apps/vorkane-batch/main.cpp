// vorkane-batch: for each date of INPUT (standard input by default), one a
// line, or of a date range, the 1567 bytes vorkane.out holds after a run of
// the program with that date, or the date's state as csv, json or raw
// extended reals, all in one process. A date the program would write no
// output for is reported on standard error as "vorkane-batch: line N:
// MESSAGE" (or "date N:" in a range) and skipped; the status is then 1.
// Usage errors and files that cannot be used give status 2, with the output
// file untouched when the run could not start.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "date_line.hpp"
#include "date_range.hpp"
#include "date_sink.hpp"
#include "input_lines.hpp"
#include "options.hpp"
#include "output_clash.hpp"
#include "output_form.hpp"
#include "parallel_sink.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"
#include "vorkane.h"

#ifndef VORKANE_VERSION
#define VORKANE_VERSION "unknown"
#endif

namespace {

constexpr int status_bad_lines = 1;
constexpr int status_failed = 2;

int fail(const char* what, const char* name, int error) {
    // vorkane_open's own refusals are negative, errno values positive.
    const char* reason = error < 0 ? vorkane_status_text(error) : std::strerror(error);
    std::fprintf(stderr, "vorkane-batch: %s '%s': %s\n", what, name, reason);
    return status_failed;
}

const char* input_name(const batch::Options& options) {
    return batch::standard_stream(options.input) ? "standard input" : options.input;
}

const char* output_name(const batch::Options& options) {
    return batch::standard_stream(options.output) ? "standard output" : options.output;
}

int64_t read_descriptor(void* context, char* into, size_t n) {
    return vkrt::os::read_next(*static_cast<int*>(context), into, n);
}

// Where the input's reads ask for what is ready to be written first: every
// read with one thread (a co-process gets each answer at once), and with
// several only reads that may wait (not those of a regular file), so that
// the threads need not stop at every block of a file.
struct BeforeReads {
    batch::DateSink* sink = nullptr;
    bool every_read = true;

    static void call(void* context) {
        const auto* self = static_cast<BeforeReads*>(context);
        if (self->sink != nullptr && self->every_read) self->sink->sync();
    }
};

int finished(const batch::Options& options, batch::DateSink& sink) {
    if (!sink.finish()) return fail("cannot write", output_name(options), sink.output_error());
    return sink.any_bad() ? status_bad_lines : 0;
}

// The dates of --from, --to and --step, numbered from 1 in messages.
int run_range(const batch::Options& options, batch::DateSink& sink, batch::Progress& progress) {
    long double date;
    for (uint64_t k = 0; batch::range_date(options.range, k, date); ++k) {
        sink.put(date, k + 1);
        progress.update(k + 1, k + 1);
        if (sink.output_failed())
            return fail("cannot write", output_name(options), sink.output_error());
    }
    return finished(options, sink);
}

// One line read on this thread: its date or its message to the sink; nothing
// when the line is blank or the input failed before its end.
void read_one_line(batch::InputLines& lines, batch::DateSink& sink, uint64_t line_number) {
    long double date;
    std::string message;
    const bool scanned = batch::read_date(lines, date, message);
    lines.skip_rest();
    if (lines.read_failed() || lines.blank_so_far()) return;
    if (scanned) sink.put(date, line_number);
    else sink.bad(line_number, message);
}

// With threads, the whole lines of the input's buffer go to them to be read
// there; a line the buffer holds only part of is read here.
int run_lines(const batch::Options& options, batch::InputLines& lines, batch::DateSink& sink,
              batch::ParallelSink* threads, batch::Progress& progress) {
    uint64_t line_number = 1;
    for (;;) {
        if (threads != nullptr) {
            if (const size_t count = threads->take_lines(lines, line_number); count > 0) {
                line_number += count;
                progress.update(lines.bytes_read(), line_number - 1, count);
                if (sink.output_failed())
                    return fail("cannot write", output_name(options), sink.output_error());
                continue;
            }
        }
        if (!lines.next_line()) break;
        progress.update(lines.bytes_read(), line_number - 1);
        read_one_line(lines, sink, line_number);
        ++line_number;
        if (sink.output_failed())
            return fail("cannot write", output_name(options), sink.output_error());
    }
    if (lines.read_failed()) {
        sink.finish();
        return fail("cannot read", input_name(options), lines.read_error());
    }
    return finished(options, sink);
}

// The run on the threads asked for, each with its own library handle (the
// one given serves a single thread, and the run when the threads cannot be
// had).
int run(const batch::Options& options, vorkane_ephemeris* eph, batch::InputLines* lines,
        BeforeReads& before, std::FILE* out, uint64_t work) {
    batch::Progress progress(!options.quiet, work);
    const char* what = lines != nullptr ? "line" : "date";
    std::unique_ptr<batch::DateSink> sink;
    batch::ParallelSink* threads = nullptr;
    if (options.threads > 1) {
        // Without its threads or their handles the run goes on, on this
        // thread alone.
        auto parallel = std::make_unique<batch::ParallelSink>(options.form, out, what, &progress);
        if (parallel->start(options.data, options.threads) == 0) {
            threads = parallel.get();
            sink = std::move(parallel);
        }
    }
    if (sink == nullptr)
        sink = std::make_unique<batch::SequentialSink>(eph, options.form, out, what, &progress);
    before.sink = sink.get();
    const int status = lines != nullptr ? run_lines(options, *lines, *sink, threads, progress)
                                        : run_range(options, *sink, progress);
    before.sink = nullptr;
    progress.clear();
    return status;
}

// The amount of work, for the progress line: the dates of a range, or the
// bytes of an input that is a regular file; 0 when it is not known.
uint64_t known_work(const batch::Options& options, int input_fd) {
    if (options.range_given) return batch::range_size(options.range);
    vkrt::os::FileIdentity identity;
    int64_t size = 0;
    if (!vkrt::os::regular_file(input_fd) ||
        !vkrt::os::file_identity_and_size(input_fd, identity, size))
        return 0;
    return size > 0 ? static_cast<uint64_t>(size) : 0;
}

// Opens the input, reads its first bytes and checks the output against it
// and the data file; only then is the output created or cut, and the lines
// run through.
int run_with_files(const batch::Options& options, vorkane_ephemeris* eph) {
    int input_fd = options.range_given ? -1 : 0;
    if (!options.range_given && !batch::standard_stream(options.input)) {
        input_fd = vkrt::os::open_file(options.input, vkrt::os::OpenMode::read_only);
        if (input_fd < 0) return fail("cannot open", options.input, errno);
    }
    BeforeReads before;
    before.every_read = options.threads <= 1 || !vkrt::os::regular_file(input_fd);
    auto lines = std::make_unique<batch::InputLines>(batch::ByteReader{read_descriptor, &input_fd},
                                                     batch::BeforeRead{BeforeReads::call, &before});
    int status = status_failed;
    if (!options.range_given && !lines->prime()) {
        status = fail("cannot read", input_name(options), lines->read_error());
    } else if (const std::string clash = batch::output_clash(options, input_fd); !clash.empty()) {
        std::fprintf(stderr, "vorkane-batch: %s\n", clash.c_str());
    } else {
        std::FILE* out =
            batch::standard_stream(options.output) ? stdout : std::fopen(options.output, "wb");
        if (out == nullptr) {
            status = fail("cannot open", options.output, errno);
        } else {
            status = run(options, eph, options.range_given ? nullptr : lines.get(), before, out,
                         known_work(options, input_fd));
            if (out != stdout && std::fclose(out) != 0 && status != status_failed)
                status = fail("cannot write", options.output, errno);
        }
    }
    if (input_fd > 0) vkrt::os::close_file(input_fd);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // A closed standard stream is opened on the null device first, so that
    // no file opened later takes its descriptor and receives the messages.
    // Dates are read byte for byte, the records' CR LF and the messages'
    // line ends are written as they are.
    vkrt::os::open_closed_standard_streams();
    vkrt::os::use_binary_standard_streams();
    vkrt::os::use_binary_standard_input();
    batch::Options options;
    std::string complaint;
    switch (batch::parse_arguments(argc, argv, options, complaint)) {
    case batch::Request::help:
        std::fputs(batch::help_text, stdout);
        return std::fflush(stdout) == 0 ? 0 : fail("cannot write", "standard output", errno);
    case batch::Request::version:
        std::printf("vorkane-batch %s\n", VORKANE_VERSION);
        return std::fflush(stdout) == 0 ? 0 : fail("cannot write", "standard output", errno);
    case batch::Request::usage_error:
        std::fprintf(stderr, "vorkane-batch: %s\n%s", complaint.c_str(), batch::usage_text);
        return status_failed;
    case batch::Request::run: break;
    }
    vorkane_ephemeris* eph = nullptr;
    if (const int error = vorkane_open(options.data, &eph); error != 0)
        return fail("cannot open data file", options.data, error);
    const int status = run_with_files(options, eph);
    vorkane_close(eph);
    return status;
}
