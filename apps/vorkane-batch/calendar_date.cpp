// Calendar dates to Julian dates in integer arithmetic, rounded once.
#include "calendar_date.hpp"

#include <cstdint>

#include "textio/decimal_to_extended.hpp"
#include "textio/extended_format.hpp"

namespace batch {

const char calendar_date_form[] =
    "YYYY-MM-DD[Thh:mm[:ss[.fffffffff]]], proleptic Gregorian calendar, TDB";

namespace {

constexpr int64_t seconds_per_day = 86400;
constexpr int max_fraction_digits = 9;  // 1 ns, below the 20 ns between extended dates in 2000

// The value of the `count` digits at text[at], or -1 when they are not all digits.
int64_t number_at(const std::string& text, size_t at, size_t count) {
    if (at + count > text.size()) return -1;
    int64_t n = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        n = n * 10 + (text[i] - '0');
    }
    return n;
}

bool leap_year(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int64_t days_in_month(int64_t year, int64_t month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap_year(year) ? 29 : days[month - 1];
}

// The Julian day number of the day (the Julian date of its noon), counted
// in years that start on March 1 so that the leap day ends a year.
int64_t day_number(int64_t year, int64_t month, int64_t day) {
    const int64_t a = (14 - month) / 12;
    const int64_t y = year + 4800 - a;
    const int64_t m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

struct TimeOfDay {
    int64_t seconds = 0;   // whole seconds since midnight
    int64_t fraction = 0;  // the digits after the point
    int digits = 0;        // how many
};

// "Thh:mm[:ss[.f...]]" at text[at] to the end of the text.
bool time_of_day(const std::string& text, size_t at, TimeOfDay& time) {
    if (at == text.size()) return true;
    const int64_t hour = text[at] == 'T' ? number_at(text, at + 1, 2) : -1;
    const int64_t minute =
        at + 3 < text.size() && text[at + 3] == ':' ? number_at(text, at + 4, 2) : -1;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
    time.seconds = hour * 3600 + minute * 60;
    at += 6;
    if (at == text.size()) return true;
    const int64_t second = text[at] == ':' ? number_at(text, at + 1, 2) : -1;
    if (second < 0 || second > 59) return false;
    time.seconds += second;
    at += 3;
    if (at == text.size()) return true;
    if (text[at] != '.' || at + 1 == text.size()) return false;
    for (++at; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9' || time.digits == max_fraction_digits) return false;
        time.fraction = time.fraction * 10 + (text[at] - '0');
        ++time.digits;
    }
    return true;
}

}  // namespace

bool looks_like_calendar_date(const std::string& text) {
    return number_at(text, 0, 4) >= 0 && text.size() >= 10 && text[4] == '-' &&
           number_at(text, 5, 2) >= 0 && text[7] == '-' && number_at(text, 8, 2) >= 0;
}

bool calendar_date_to_jd(const std::string& text, long double& jd) {
    if (!looks_like_calendar_date(text)) return false;
    const int64_t year = number_at(text, 0, 4);
    const int64_t month = number_at(text, 5, 2);
    const int64_t day = number_at(text, 8, 2);
    TimeOfDay time;
    if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) ||
        !time_of_day(text, 10, time))
        return false;
    // JD = (day number - 1/2) + seconds / 86400, exactly the ratio of
    // (seconds since the Julian date's noon of day 0) * 10^digits + fraction
    // to 86400 * 10^digits: below 2^68 and 2^47. Shifted to 127 bits, the
    // quotient keeps more than 65 bits and the remainder is the sticky bit.
    int64_t scale = 1;
    for (int i = 0; i < time.digits; ++i) scale *= 10;
    const unsigned __int128 numerator =
        static_cast<unsigned __int128>(day_number(year, month, day) * seconds_per_day -
                                       seconds_per_day / 2 + time.seconds) *
            static_cast<uint64_t>(scale) +
        static_cast<uint64_t>(time.fraction);
    const unsigned __int128 denominator =
        static_cast<unsigned __int128>(seconds_per_day) * static_cast<uint64_t>(scale);
    int shift = 0;
    while ((numerator << shift) >> 126 == 0) ++shift;
    const unsigned __int128 shifted = numerator << shift;
    const vkrt::ExtendedBits bits =
        vkrt::round_to_extended(shifted / denominator, -shift, shifted % denominator != 0, false);
    vkrt::store_extended(bits, jd);
    return true;
}

}  // namespace batch
