// vorkane-batch [-d DATA] [-o OUT] [--format text|raw] [INPUT]: for each date
// of INPUT (standard input by default), one a line, the 1567 bytes vorkane.out
// holds after a run of the program with that date (or the raw extended reals
// of the date and its state), all in one process. A line the program would
// write no output for is reported on standard error as
// "vorkane-batch: line N: MESSAGE" and skipped; the status is then 1. Usage
// errors and files that cannot be used give status 2, with the output file
// untouched when the run could not start.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "date_line.hpp"
#include "input_lines.hpp"
#include "options.hpp"
#include "output_clash.hpp"
#include "platform/files.hpp"
#include "platform/native_extended.hpp"
#include "platform/process.hpp"
#include "ephemeris/file_layout.hpp"
#include "state_records.hpp"
#include "status_message.hpp"
#include "vorkane.h"

#ifndef VORKANE_VERSION
#define VORKANE_VERSION "unknown"
#endif

namespace {

constexpr int status_bad_lines = 1;
constexpr int status_failed = 2;
// Output is handed on in blocks of about this size while input flows.
constexpr size_t flush_size = 1 << 16;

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

// vorkane_state on slots of the extended format, as the scanner fills them
// and the output editor reads them (see platform/native_extended.hpp).
int state_in_slots(vorkane_ephemeris* eph, const long double& date, long double* state) {
    if constexpr (vkrt::native_is_extended) {
        return vorkane_state(eph, date, state);
    } else {
        long double native[66];
        const int status = vorkane_state(eph, vkrt::from_slot(date), native);
        if (status == VORKANE_OK) {
            for (int k = 0; k < 66; ++k) state[k] = vkrt::to_slot(native[k]);
        }
        return status;
    }
}

class Batch {
public:
    Batch(vorkane_ephemeris* eph, batch::Format format) : eph_(eph), format_(format) {
        records_.reserve(flush_size + 2048);
    }

    void start_output(std::FILE* out) { out_ = out; }

    // The current input line; false when it is reported as bad.
    bool take(batch::InputLines& lines, long line_number) {
        long double date;
        std::string message;
        const bool scanned = batch::read_date(lines, date, message);
        lines.skip_rest();
        if (lines.read_failed() || lines.blank_so_far()) return true;
        if (scanned) {
            long double state[66];
            const int status = state_in_slots(eph_, date, state);
            if (status == VORKANE_OK) {
                if (format_ == batch::Format::raw) batch::append_raw_state(date, state, records_);
                else batch::append_state_records(date, state, records_);
                if (records_.size() >= flush_size) flush();
                return true;
            }
            message = batch::status_message(status, date, errno);
        }
        // Output so far goes first, so that a shared destination keeps the
        // order of the lines.
        flush();
        std::fprintf(stderr, "vorkane-batch: line %ld: %s\n", line_number, message.c_str());
        return false;
    }

    // Hands the records on; false (with errno) once the output has failed.
    bool flush() {
        if (out_ == nullptr || failed_) return !failed_;
        if (!records_.empty() && std::fwrite(records_.data(), 1, records_.size(), out_) != records_.size())
            fail_with(errno);
        records_.clear();
        if (!failed_ && std::fflush(out_) != 0) fail_with(errno);
        return !failed_;
    }

    static void flush_before_read(void* batch) { static_cast<Batch*>(batch)->flush(); }

    bool output_failed() const { return failed_; }
    int output_error() const { return error_; }

private:
    void fail_with(int error) {
        failed_ = true;
        error_ = error;
    }

    vorkane_ephemeris* eph_;
    batch::Format format_;
    std::FILE* out_ = nullptr;
    std::string records_;
    bool failed_ = false;
    int error_ = 0;
};

int run(const batch::Options& options, batch::InputLines& lines, Batch& batch) {
    bool any_bad = false;
    for (long line_number = 1; lines.next_line(); ++line_number) {
        if (!batch.take(lines, line_number)) any_bad = true;
        if (batch.output_failed()) return fail("cannot write", output_name(options), batch.output_error());
    }
    if (lines.read_failed()) {
        batch.flush();
        return fail("cannot read", input_name(options), lines.read_error());
    }
    if (!batch.flush()) return fail("cannot write", output_name(options), batch.output_error());
    return any_bad ? status_bad_lines : 0;
}

// Opens the input, reads its first bytes and checks the output against it
// and the data file; only then is the output created or cut, and the lines
// run through.
int run_with_files(const batch::Options& options, vorkane_ephemeris* eph) {
    int input_fd = 0;
    if (!batch::standard_stream(options.input)) {
        input_fd = vkrt::os::open_file(options.input, vkrt::os::OpenMode::read_only);
        if (input_fd < 0) return fail("cannot open", options.input, errno);
    }
    Batch batch(eph, options.format);
    auto lines = std::make_unique<batch::InputLines>(batch::ByteReader{read_descriptor, &input_fd},
                                                     batch::BeforeRead{Batch::flush_before_read, &batch});
    int status = status_failed;
    if (!lines->prime()) {
        status = fail("cannot read", input_name(options), lines->read_error());
    } else if (const std::string clash = batch::output_clash(options, input_fd); !clash.empty()) {
        std::fprintf(stderr, "vorkane-batch: %s\n", clash.c_str());
    } else {
        std::FILE* out = batch::standard_stream(options.output) ? stdout : std::fopen(options.output, "wb");
        if (out == nullptr) {
            status = fail("cannot open", options.output, errno);
        } else {
            batch.start_output(out);
            status = run(options, *lines, batch);
            if (out != stdout && std::fclose(out) != 0 && status != status_failed)
                status = fail("cannot write", options.output, errno);
        }
    }
    if (input_fd != 0) vkrt::os::close_file(input_fd);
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
    case batch::Request::run:
        break;
    }
    vorkane_ephemeris* eph = nullptr;
    if (const int error = vorkane_open(options.data, &eph); error != 0)
        return fail("cannot open data file", options.data, error);
    const int status = run_with_files(options, eph);
    vorkane_close(eph);
    return status;
}
