// A date from decimal text, read by the program's own free-form scanner and
// exact conversion, the text standing for the content of the input file.
// The scanner keeps its digits and big integers in static storage, so one
// conversion runs at a time, behind a spin lock (conversions take
// microseconds; the lock needs no thread library). Compiled with the
// library's copy of the scanner, whose namespace vkrt is renamed (see
// CMakeLists.txt).
#include <atomic>
#include <cstdio>
#include <cstring>

#include "diagnostics/error_codes.hpp"
#include "textio/list_scan.hpp"
#include "vorkane.h"

namespace {

struct TextSource {
    const char* text;
    size_t length;
    size_t next = 0;
};

int take_byte(void* context) {
    auto& source = *static_cast<TextSource*>(context);
    if (source.next == source.length) return -1;
    return static_cast<unsigned char>(source.text[source.next++]);
}

std::atomic_flag scanner_busy = ATOMIC_FLAG_INIT;

void scan_locked(TextSource& source, vkrt::ListScanResult& result) {
    while (scanner_busy.test_and_set(std::memory_order_acquire)) {
    }
    vkrt::scan_real_list({take_byte, &source}, result);
    scanner_busy.clear(std::memory_order_release);
}

void put_message(const char* text, char* message, size_t size) {
    if (message == nullptr || size == 0) return;
    std::snprintf(message, size, "%s", text);
}

}  // namespace

extern "C" int vorkane_date_from_text(const char* text, size_t length, unsigned char date[10],
                                      char* message, size_t message_size) {
    if (text == nullptr) length = 0;
    TextSource source{text, length};
    vkrt::ListScanResult result;
    scan_locked(source, result);
    switch (result.outcome) {
    case vkrt::ListScanOutcome::value:
        std::memcpy(date, &result.value.significand, 8);
        date[8] = static_cast<unsigned char>(result.value.sign_exponent);
        date[9] = static_cast<unsigned char>(result.value.sign_exponent >> 8);
        return 0;
    case vkrt::ListScanOutcome::null_value:
        put_message("No date in the text", message, message_size);
        return -1;
    case vkrt::ListScanOutcome::failed: break;
    }
    put_message(result.message[0] != '\0' ? result.message : vkrt::generic_error_text(result.code),
                message, message_size);
    return -1;
}
