// Evaluating, writing and reporting the dates of a run on one thread.
#include "date_sink.hpp"

#include <cerrno>

#include "platform/native_extended.hpp"
#include "status_message.hpp"

namespace batch {

// failed_ is sticky: after a failed fwrite or fflush nothing more is written, and error_ keeps the
// errno of the first failure. The records are cleared even when fwrite fails, so they are not
// retried.
bool Output::flush() {
    if (failed_) return false;
    if (!records_.empty() &&
        std::fwrite(records_.data(), 1, records_.size(), out_) != records_.size()) {
        failed_ = true;
        error_ = errno;
    }
    records_.clear();
    if (!failed_ && std::fflush(out_) != 0) {
        failed_ = true;
        error_ = errno;
    }
    return !failed_;
}

void Output::write(const char* bytes, size_t n) {
    // Bytes are only buffered while the buffer stays below flush_size; otherwise the buffered
    // records go out first and the bytes are written straight from the caller's memory, keeping
    // their order.
    if (records_.size() + n < flush_size) {
        records_.append(bytes, n);
        return;
    }
    if (!flush() || n == 0) return;
    if (std::fwrite(bytes, 1, n, out_) != n) {
        failed_ = true;
        error_ = errno;
    }
}

void Output::report(uint64_t number, const std::string& message) {
    // Flushing before clearing the progress line places the message after all earlier records, on
    // a terminal line of its own.
    flush();
    if (progress_ != nullptr) progress_->clear();
    std::fprintf(stderr, "vorkane-batch: %s %llu: %s\n", what_,
                 static_cast<unsigned long long>(number), message.c_str());
}

namespace {

// vorkane_state on slots of the extended format, as the scanner fills them
// and the output editor reads them (see platform/native_extended.hpp).
int state_in_slots(vorkane_ephemeris* eph, const long double& date, long double* state) {
    // With a native extended long double the slots go straight to the library; otherwise the date
    // is converted from its slot, and the 66 native values are converted back only on success,
    // leaving `state` untouched on failure.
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

}  // namespace

bool evaluate_date(vorkane_ephemeris* eph, const OutputForm& form, const long double& date,
                   std::string& out, std::string& message) {
    long double state[66];
    const int status = state_in_slots(eph, date, state);
    if (status == VORKANE_OK) {
        append_date_output(form, date, state, out);
        return true;
    }
    // errno is passed as the library call left it, before anything else can change it.
    message = status_message(eph, status, date, errno);
    return false;
}

void SequentialSink::put(const long double& date, uint64_t number) {
    std::string message;
    // The record is appended straight into the output buffer; flush_when_full hands it on in
    // blocks of about flush_size.
    if (evaluate_date(eph_, form_, date, output_.records(), message)) {
        output_.flush_when_full();
    } else {
        bad(number, message);
    }
}

void SequentialSink::bad(uint64_t number, const std::string& message) {
    // Set for dates that could not be read and for dates the library gave no state for alike.
    any_bad_ = true;
    output_.report(number, message);
}

}  // namespace batch
