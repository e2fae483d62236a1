// Library statuses as the program's own stop texts and run-time messages,
// and, for a date in a record the file does not hold, which dates it holds.
#include "status_message.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "diagnostics/messages.hpp"
#include "exact_number.hpp"
#include "platform/native_extended.hpp"

namespace batch {

namespace {

// The date with every bit, without the zeros that end its fraction.
std::string date_text(const long double& date) {
    std::string text;
    append_positional(date, text);
    if (text.find('.') != std::string::npos && text.find('e') == std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

// "the file holds JD A to B, C to D", from the runs of records that are
// not all zero (the grid's dates are halves of days: one decimal is exact).
std::string held_dates(vorkane_ephemeris* eph) {
    std::vector<double[2]> spans(vorkane_spans(eph, nullptr, 0));
    vorkane_spans(eph, spans.data(), spans.size());
    if (spans.empty()) return "the file holds no dates";
    std::string text = "the file holds JD ";
    for (size_t i = 0; i < spans.size(); ++i) {
        char span[64];
        std::snprintf(span, sizeof span, "%s%.1f to %.1f", i == 0 ? "" : ", ", spans[i][0],
                      spans[i][1]);
        text += span;
    }
    return text;
}

}  // namespace

// A NaN date reaches the program's record read, which refuses the record
// number.
std::string status_message(vorkane_ephemeris* eph, int status, const long double& date,
                           int read_error) {
    if (status == VORKANE_DATE_OUT_OF_RANGE && std::isnan(vkrt::from_slot(date)))
        return std::string(vkrt::message(vkrt::Message::record_number_not_positive));
    if (status == VORKANE_READ_FAILED) return std::strerror(read_error);
    if (status == VORKANE_RECORD_MISSING || status == VORKANE_RECORD_NOT_BRACKETING) {
        // One data file a run, whatever the thread or handle: its spans are
        // found once (they take a pass over the whole file).
        static const std::string held = held_dates(eph);
        return "no data for JD " + date_text(date) + ": " + held;
    }
    return vorkane_status_text(status);
}

}  // namespace batch
