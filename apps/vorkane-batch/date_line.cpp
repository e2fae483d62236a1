// The batch input's dates: each line is handed to the free-form scanner as
// if it were the whole of vorkane.in, unless it starts with a calendar date.
#include "date_line.hpp"

#include "calendar_date.hpp"
#include "diagnostics/error_codes.hpp"
#include "textio/list_scan.hpp"
#include "textio/plain_number.hpp"

namespace batch {

namespace {

// Bytes held back while looking for a calendar date, handed to the scanner
// before the rest of the line.
struct Replay {
    InputLines* lines;
    std::string held;
    size_t next = 0;
};

int take_replayed(void* context) {
    Replay& r = *static_cast<Replay*>(context);
    if (r.next < r.held.size()) return static_cast<unsigned char>(r.held[r.next++]);
    return r.lines->take();
}

bool calendar_byte(int c) {
    return (c >= '0' && c <= '9') || c == '-' || c == 'T' || c == ':' || c == '.';
}
bool ends_item(int c) {
    return c < 0 || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',';
}

// The longest calendar date and its time: "YYYY-MM-DDThh:mm:ss." and nine digits.
constexpr size_t longest_calendar_text = 29;

// Takes the leading blanks and the first item's calendar-like bytes into
// `replay.held`; true with the item in `item` when it is a calendar date
// (well formed or not) that ends there.
bool calendar_item(Replay& replay, std::string& item) {
    int c = replay.lines->take();
    while (c == ' ' || c == '\t') {
        replay.held += static_cast<char>(c);
        c = replay.lines->take();
    }
    while (calendar_byte(c) && item.size() <= longest_calendar_text) {
        item += static_cast<char>(c);
        c = replay.lines->take();
    }
    replay.held += item;
    if (c >= 0) replay.held += static_cast<char>(c);
    return looks_like_calendar_date(item) && ends_item(c);
}

// The scanner's reading of the item; false with its message.
bool scan_number(int (*take)(void*), void* context, long double& date, std::string& message) {
    date = 0.0L;
    vkrt::ListScanResult result;
    vkrt::scan_real_list({take, context}, result);
    switch (result.outcome) {
    case vkrt::ListScanOutcome::value: vkrt::store_extended(result.value, date); return true;
    case vkrt::ListScanOutcome::null_value: return true;
    case vkrt::ListScanOutcome::failed: break;
    }
    message = result.message[0] != '\0' ? result.message : vkrt::generic_error_text(result.code);
    return false;
}

bool calendar_date(const std::string& item, long double& date, std::string& message) {
    if (calendar_date_to_jd(item, date)) return true;
    message = "bad calendar date '" + item + "' (" + calendar_date_form + ")";
    return false;
}

struct TextBytes {
    const char* next;
};

int take_from_text(void* context) {
    TextBytes& t = *static_cast<TextBytes*>(context);
    return *t.next == '\0' ? -1 : static_cast<unsigned char>(*t.next++);
}

}  // namespace

bool read_date(InputLines& lines, long double& date, std::string& message) {
    // A line that is one plain number, as most are, is read where it lies.
    const char* text = nullptr;
    size_t length = 0;
    vkrt::ExtendedBits plain{};
    if (lines.buffered_line(text, length) && vkrt::scan_plain_number(text, length, plain)) {
        vkrt::store_extended(plain, date);
        return true;
    }
    Replay replay{&lines, {}, 0};
    std::string item;
    if (calendar_item(replay, item)) return calendar_date(item, date, message);
    return scan_number(take_replayed, &replay, date, message);
}

bool date_from_text(const char* text, long double& date, std::string& complaint) {
    std::string message;
    const std::string whole = text;
    TextBytes bytes{text};
    bool ok = false;
    if (looks_like_calendar_date(whole)) {
        ok = calendar_date(whole, date, message);
    } else if (whole.empty() ||
               whole.find_first_not_of("0123456789+-.eEdDqQ") != std::string::npos) {
        message = "not a number";
    } else {
        ok = scan_number(take_from_text, &bytes, date, message);
    }
    if (!ok)
        complaint =
            looks_like_calendar_date(whole) ? message : "bad date '" + whole + "': " + message;
    return ok;
}

}  // namespace batch
