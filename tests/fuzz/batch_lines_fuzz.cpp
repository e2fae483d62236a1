// libFuzzer target for the batch command's line handling. The input (after
// its first byte) is the batch input; it is handed to the line reader in
// reads of a size the first byte chooses, as a pipe hands it out, and each
// line's date, message and blankness must be what the scanner gives for
// that line held whole (or, for a line that starts with a calendar date,
// what the calendar conversion gives for that date's text), with the lines
// split at their line feeds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "textio/list_scan.hpp"
#include "vorkane-batch/calendar_date.hpp"
#include "vorkane-batch/date_line.hpp"
#include "vorkane-batch/input_lines.hpp"

namespace {

struct Chunks {
    const uint8_t* data;
    size_t size;
    size_t next;
    size_t chunk;
};

int64_t read_chunk(void* context, char* into, size_t n) {
    Chunks& c = *static_cast<Chunks*>(context);
    size_t count = std::min({n, c.chunk, c.size - c.next});
    std::memcpy(into, c.data + c.next, count);
    c.next += count;
    return static_cast<int64_t>(count);
}

void nothing(void*) {}

struct WholeLine {
    const std::string* text;
    size_t next;
};

int take_whole(void* context) {
    WholeLine& w = *static_cast<WholeLine*>(context);
    return w.next < w.text->size() ? static_cast<unsigned char>((*w.text)[w.next++]) : -1;
}

// The date and message of a line held whole, as read_date gives them: a
// first item of at most 30 calendar characters that looks like a calendar
// date and ends there is a calendar date; any other line is the scanner's.
bool scan_whole(const std::string& line, long double& date, std::string& message) {
    date = 0.0L;
    const size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos) {
        size_t end = first;
        while (end < line.size() && end - first < 30 &&
               std::strchr("0123456789-T:.", line[end]) != nullptr && line[end] != '\0')
            ++end;
        const std::string item = line.substr(first, end - first);
        const bool ends = end == line.size() ||
                          (line[end] != '\0' && std::strchr(" \t\r\n,", line[end]) != nullptr);
        if (ends && batch::looks_like_calendar_date(item)) {
            if (batch::calendar_date_to_jd(item, date)) return true;
            message = "bad calendar date '" + item + "' (" + batch::calendar_date_form + ")";
            return false;
        }
    }
    WholeLine whole{&line, 0};
    vkrt::ListScanResult result;
    vkrt::scan_real_list({take_whole, &whole}, result);
    if (result.outcome == vkrt::ListScanOutcome::value) vkrt::store_extended(result.value, date);
    if (result.outcome != vkrt::ListScanOutcome::failed) return true;
    message = result.message[0] != '\0' ? result.message : vkrt::generic_error_text(result.code);
    return false;
}

bool blank(const std::string& line) {
    return line.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Chunks chunks{data + 1, size - 1, 0, static_cast<size_t>(data[0] % 17) + 1};
    if (data[0] >= 128) chunks.chunk = batch::InputLines::buffer_size;
    auto lines = std::make_unique<batch::InputLines>(batch::ByteReader{read_chunk, &chunks},
                                                     batch::BeforeRead{nothing, nullptr});
    const std::string all(reinterpret_cast<const char*>(data + 1), size - 1);
    size_t start = 0;
    while (lines->next_line()) {
        if (start >= all.size()) std::abort();  // a line the input does not hold
        const size_t feed = all.find('\n', start);
        const size_t end = feed == std::string::npos ? all.size() : feed + 1;
        const std::string line = all.substr(start, end - start);
        start = end;
        long double date, expected_date;
        std::string message, expected_message;
        const bool scanned = batch::read_date(*lines, date, message);
        lines->skip_rest();
        if (scanned != scan_whole(line, expected_date, expected_message)) std::abort();
        if (scanned && std::memcmp(&date, &expected_date, 10) != 0) std::abort();
        if (message != expected_message) std::abort();
        if (lines->blank_so_far() != blank(line)) std::abort();
    }
    if (start != all.size() || lines->read_failed()) std::abort();  // lines lost
    return 0;
}
