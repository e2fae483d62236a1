// The G editor's thresholds in the software extended format, made at the
// first use. Making them raises the precision flag; the flag word is left as
// it was, as the x87 unit's table is fixed when compiled. The first caller
// makes the table while any other waits (an atomic state rather than a
// guarded static, which the C library's callers could not link).
#include "textio/g_thresholds.hpp"

#include <atomic>

namespace vkrt {

namespace {

enum : int { not_made, being_made, made };

std::array<GThresholdsOf<softx::Real>, max_g_digits + 1> soft_table;
std::atomic<int> soft_table_state{not_made};

}  // namespace

const std::array<GThresholdsOf<softx::Real>, max_g_digits + 1>& soft_g_thresholds() {
    if (soft_table_state.load(std::memory_order_acquire) == made) return soft_table;
    int expected = not_made;
    if (soft_table_state.compare_exchange_strong(expected, being_made, std::memory_order_acquire)) {
        const unsigned kept = softx::flag_word;
        soft_table = make_g_threshold_table<softx::Real>();
        softx::flag_word = kept;
        soft_table_state.store(made, std::memory_order_release);
        return soft_table;
    }
    while (soft_table_state.load(std::memory_order_acquire) != made) {
    }
    return soft_table;
}

}  // namespace vkrt
