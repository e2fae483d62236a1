// The message of a date the library gives no state for.
#pragma once

#include <string>

namespace batch {

// What the program reports where the library returns `status` for `date`;
// `read_error` is errno after the call.
std::string status_message(int status, const long double& date, int read_error);

}  // namespace batch
