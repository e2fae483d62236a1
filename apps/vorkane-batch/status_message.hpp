// The message of a date the library gives no state for.
#pragma once

#include <string>

#include "vorkane.h"

namespace batch {

// What the program reports where the library returns `status` for `date`
// from `eph`; `read_error` is errno after the call. For a record the file
// does not hold (past its end, or one of zeros that no input covered), the
// dates it does hold: "no data for JD X: the file holds JD A to B, C to D".
std::string status_message(vorkane_ephemeris* eph, int status, const long double& date,
                           int read_error);

}  // namespace batch
