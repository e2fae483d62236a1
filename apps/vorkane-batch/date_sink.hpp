// Where the dates of a run go, in their order: each evaluated and its output
// written, or reported as bad on standard error after the output before it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "output_form.hpp"
#include "progress.hpp"
#include "vorkane.h"

namespace batch {

// The output file and the records not yet handed to it.
class Output {
public:
    // Output is handed on in blocks of about this size while input flows.
    static constexpr size_t flush_size = 1 << 16;

    // `what` names a date in messages: "line" or "date". The progress line,
    // when there is one, is erased before a message.
    Output(std::FILE* out, const char* what, Progress* progress)
        : out_(out), what_(what), progress_(progress) {
        records_.reserve(flush_size + 4096);
    }

    std::string& records() { return records_; }
    void flush_when_full() {
        if (records_.size() >= flush_size) flush();
    }

    // Hands the records on; false (with errno) once the output has failed.
    bool flush();

    // Hands on the records, then `n` bytes more, without copying them.
    void write(const char* bytes, size_t n);

    // The output so far goes first, so that a shared destination keeps the
    // order of the dates; then "vorkane-batch: WHAT NUMBER: MESSAGE".
    void report(uint64_t number, const std::string& message);

    bool failed() const { return failed_; }
    int error() const { return error_; }

private:
    std::FILE* out_;
    const char* what_;
    Progress* progress_;
    std::string records_;
    bool failed_ = false;
    int error_ = 0;
};

// Appends the output of `date` to `out`; false with the message the program
// would give when the library gives no state.
bool evaluate_date(vorkane_ephemeris* eph, const OutputForm& form, const long double& date,
                   std::string& out, std::string& message);

class DateSink {
public:
    virtual ~DateSink() = default;
    // A date to evaluate, numbered as the messages number it.
    virtual void put(const long double& date, uint64_t number) = 0;
    // A date that could not be read.
    virtual void bad(uint64_t number, const std::string& message) = 0;
    // Everything put so far written out, before the input may wait.
    virtual void sync() = 0;
    // Everything written out; false once the output has failed.
    virtual bool finish() = 0;
    virtual bool any_bad() const = 0;
    virtual bool output_failed() const = 0;
    virtual int output_error() const = 0;
};

// One date after the other on the calling thread, with `eph`.
class SequentialSink final : public DateSink {
public:
    SequentialSink(vorkane_ephemeris* eph, const OutputForm& form, std::FILE* out, const char* what,
                   Progress* progress)
        : eph_(eph), form_(form), output_(out, what, progress) {
        output_.records() = output_header(form);
    }
    void put(const long double& date, uint64_t number) override;
    void bad(uint64_t number, const std::string& message) override;
    void sync() override { output_.flush(); }
    bool finish() override { return output_.flush(); }
    bool any_bad() const override { return any_bad_; }
    bool output_failed() const override { return output_.failed(); }
    int output_error() const override { return output_.error(); }

private:
    vorkane_ephemeris* eph_;
    const OutputForm& form_;
    Output output_;
    bool any_bad_ = false;
};

}  // namespace batch
