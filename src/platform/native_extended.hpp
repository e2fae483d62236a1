// Between the caller's long double and the extended format's ten bytes in a
// slot, where the evaluation works. Where long double is the x87 format the
// two are the same. Where it is binary128 (64-bit ARM Linux), which has the
// extended format's exponent range and more significand bits, every extended
// value converts exactly (unnormals, pseudo-infinities and pseudo-NaNs to the
// real indefinite, as the unit reads them), and a binary128 value to the
// nearest extended value, ties to even.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

#include "platform/soft_extended.hpp"

namespace vkrt {

using u128 = unsigned __int128;

// The conversions on the bits (binary128: sign, 15-bit exponent, 112-bit fraction).
u128 quad_from_extended(softx::X80 x);
softx::X80 extended_from_quad(u128 q);

inline constexpr bool native_is_extended = LDBL_MANT_DIG == 64;

// The caller's value as a slot of the extended format, and back.
inline long double to_slot(long double native) {
    if constexpr (native_is_extended) {
        return native;
    } else {
        u128 q;
        std::memcpy(&q, &native, sizeof q);
        const softx::X80 x = extended_from_quad(q);
        long double slot = 0.0L;
        std::memcpy(&slot, &x.significand, 8);
        std::memcpy(reinterpret_cast<unsigned char*>(&slot) + 8, &x.sign_exponent, 2);
        return slot;
    }
}

inline long double from_slot(const long double& slot) {
    if constexpr (native_is_extended) {
        return slot;
    } else {
        softx::X80 x;
        std::memcpy(&x.significand, &slot, 8);
        std::memcpy(&x.sign_exponent, reinterpret_cast<const unsigned char*>(&slot) + 8, 2);
        const u128 q = quad_from_extended(x);
        long double native;
        std::memcpy(&native, &q, sizeof native);
        return native;
    }
}

}  // namespace vkrt
