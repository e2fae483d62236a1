// The batch input's dates: each line is handed to the free-form scanner as
// if it were the whole of vorkane.in, unless it starts with a calendar date.
#include "date_line.hpp"

#include <mutex>

#include "calendar_date.hpp"
#include "diagnostics/error_codes.hpp"
#include "textio/list_scan.hpp"
#include "textio/plain_number.hpp"

namespace batch {

namespace {

// The scanner and the decimal conversion below it keep their work in static
// storage: one line at a time is scanned, whatever thread reads it.
std::mutex scanner_in_use;

// A line's bytes: from the input, or from a line held in memory.
struct LineBytes {
    int (*take)(void* context);  // the next byte, its line feed included, then -1
    void* context;
};

int take_from_input(void* lines) { return static_cast<InputLines*>(lines)->take(); }

struct HeldLine {
    const char* next;
    const char* end;
};

int take_from_held(void* context) {
    HeldLine& h = *static_cast<HeldLine*>(context);
    return h.next < h.end ? static_cast<unsigned char>(*h.next++) : -1;
}

// Bytes held back while looking for a calendar date, handed to the scanner
// before the rest of the line.
struct Replay {
    LineBytes line;
    std::string held;
    size_t next = 0;

    int take_line() const { return line.take(line.context); }
};

int take_replayed(void* context) {
    Replay& r = *static_cast<Replay*>(context);
    if (r.next < r.held.size()) return static_cast<unsigned char>(r.held[r.next++]);
    return r.take_line();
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
    int c = replay.take_line();
    while (c == ' ' || c == '\t') {
        replay.held += static_cast<char>(c);
        c = replay.take_line();
    }
    while (calendar_byte(c) && item.size() <= longest_calendar_text) {
        item += static_cast<char>(c);
        c = replay.take_line();
    }
    replay.held += item;
    if (c >= 0) replay.held += static_cast<char>(c);
    return looks_like_calendar_date(item) && ends_item(c);
}

// The scanner's reading of the item; false with its message.
bool scan_number(int (*take)(void*), void* context, long double& date, std::string& message) {
    date = 0.0L;
    vkrt::ListScanResult result;
    {
        const std::lock_guard<std::mutex> lock(scanner_in_use);
        vkrt::scan_real_list({take, context}, result);
    }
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

// A line that is one plain number, as most are: read where it lies.
bool plain_date(const char* text, size_t length, long double& date) {
    vkrt::ExtendedBits plain{};
    if (!vkrt::scan_plain_number(text, length, plain)) return false;
    vkrt::store_extended(plain, date);
    return true;
}

// Any line: a calendar date, or the scanner's reading.
bool date_of_line(LineBytes line, long double& date, std::string& message) {
    Replay replay{line, {}, 0};
    std::string item;
    if (calendar_item(replay, item)) return calendar_date(item, date, message);
    return scan_number(take_replayed, &replay, date, message);
}

}  // namespace

bool read_date(InputLines& lines, long double& date, std::string& message) {
    const char* text = nullptr;
    size_t length = 0;
    if (lines.buffered_line(text, length) && plain_date(text, length, date)) return true;
    return date_of_line({take_from_input, &lines}, date, message);
}

bool read_held_date(const char* line, size_t length, long double& date, std::string& message) {
    const size_t before_feed = length > 0 && line[length - 1] == '\n' ? length - 1 : length;
    if (plain_date(line, before_feed, date)) return true;
    HeldLine held{line, line + length};
    return date_of_line({take_from_held, &held}, date, message);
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
