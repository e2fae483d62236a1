// The batch input's dates: each line is handed to the free-form scanner as
// if it were the whole of vorkane.in.
#include "date_line.hpp"

#include "diagnostics/error_codes.hpp"
#include "textio/list_scan.hpp"

namespace batch {

namespace {

int take_from_line(void* context) { return static_cast<InputLines*>(context)->take(); }

}  // namespace

bool read_date(InputLines& lines, long double& date, std::string& message) {
    date = 0.0L;
    vkrt::ListScanResult result;
    vkrt::scan_real_list({take_from_line, &lines}, result);
    switch (result.outcome) {
    case vkrt::ListScanOutcome::value:
        vkrt::store_extended(result.value, date);
        return true;
    case vkrt::ListScanOutcome::null_value:
        return true;
    case vkrt::ListScanOutcome::failed:
        break;
    }
    message = result.message[0] != '\0' ? result.message : vkrt::generic_error_text(result.code);
    return false;
}

}  // namespace batch
