// Library statuses as the program's own stop texts and run-time messages.
#include "status_message.hpp"

#include <cmath>
#include <cstring>

#include "diagnostics/messages.hpp"
#include "platform/native_extended.hpp"
#include "vorkane.h"

namespace batch {

// A NaN date reaches the program's record read, which refuses the record
// number.
std::string status_message(int status, const long double& date, int read_error) {
    if (status == VORKANE_DATE_OUT_OF_RANGE && std::isnan(vkrt::from_slot(date)))
        return std::string(vkrt::message(vkrt::Message::record_number_not_positive));
    if (status == VORKANE_READ_FAILED) return std::strerror(read_error);
    return vorkane_status_text(status);
}

}  // namespace batch
