// Calendar dates on the TDB scale, in the proleptic Gregorian calendar (its
// leap-year rule carried back before 1582), as Julian dates.
#pragma once

#include <string>

namespace batch {

// True when `text` begins as a calendar date does: YYYY-MM-DD.
bool looks_like_calendar_date(const std::string& text);

// YYYY-MM-DD, YYYY-MM-DDThh:mm or YYYY-MM-DDThh:mm:ss with at most nine
// digits of fractional seconds, to the extended real nearest to the exact
// Julian date, ties to even. False when the text is not such a date or
// names no day or time there is.
bool calendar_date_to_jd(const std::string& text, long double& jd);

// What a calendar date may be, for messages.
extern const char calendar_date_form[];

}  // namespace batch
