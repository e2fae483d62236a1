// An extended real as two binary64 values: the nearest one and the rest.
// The rest of a finite x is a multiple of x's last significand bit no larger
// than half of hi's, so x - hi is exact in the extended format and has at most
// 11 significant bits; its conversion to binary64 is exact unless those bits
// fall below binary64's smallest subnormal (|x| < 2^-1011).
#include <cmath>
#include <cstring>

#include "library/extended_pair.hpp"
#include "library/x87_settings.hpp"
#include "platform/native_extended.hpp"
#include "vorkane.h"

namespace vorkane_library {

void split_extended(const long double& slot, double& hi, double& lo) {
    [[maybe_unused]] const ExtendedPrecisionScope
        precision;  // rounding to nearest, nothing trapping
    // Where long double is binary128 it holds the value exactly, and its
    // conversions and subtraction round as the unit's do.
    const long double x = vkrt::from_slot(slot);
    hi = static_cast<double>(x);
    lo = std::isfinite(hi) ? static_cast<double>(x - static_cast<long double>(hi)) : 0.0;
}

}  // namespace vorkane_library

extern "C" void vorkane_extended_pair(const unsigned char value[10], double* hi, double* lo) {
    long double x = 0.0L;
    std::memcpy(&x, value, 10);
    vorkane_library::split_extended(x, *hi, *lo);
}
