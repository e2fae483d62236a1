// The number types that code on extended reals is written over: the x87
// unit's long double where the processor has one, and the software extended
// format (softx::Real) anywhere. Both give the same bytes and flags for the
// same order of operations. What such code needs beyond the operators: exact
// constants and integers as values of the type, and the magnitude of a value.
//
// The program's own type (`real`) is the unit's unless the build asks for the
// software format (VORKANE_SOFTWARE_EXTENDED) or the processor has no x87
// unit. Either way its values live in long double slots as the ten bytes of
// the extended format: program_real reads a slot as the program's type.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/soft_real.hpp"

namespace vkrt {

// A constant with at most 64 significant bits in the format's normal range
// (or zero), as a value of R: exact, no flag.
template <typename R>
constexpr R number(long double v) {
    if constexpr (std::is_same_v<R, softx::Real>) {
        return softx::Real::exact(v);
    } else {
        return v;
    }
}

// A binary64 value widened to R (FLD m64: exact).
template <typename R>
R widened(double d) {
    if constexpr (std::is_same_v<R, softx::Real>) {
        return softx::Real::widen(d);
    } else {
        return static_cast<R>(d);
    }
}

// A 32-bit integer as a value of R (FILD: exact, no flag).
template <typename R>
R from_int32(int32_t i) {
    if constexpr (std::is_same_v<R, softx::Real>) {
        return softx::Real::from(i);
    } else {
        return static_cast<R>(i);
    }
}

// A slot's value to about binary64's precision, read from its ten bytes
// (the x87 layout on every machine): for hints and counts, never for a
// result.
inline double nearby_binary64(const long double& slot) {
    unsigned char bytes[10];
    std::memcpy(bytes, &slot, sizeof bytes);
    uint64_t significand = 0;
    std::memcpy(&significand, bytes, sizeof significand);
    const int sign_exponent = bytes[8] | bytes[9] << 8;
    const double magnitude =
        std::ldexp(static_cast<double>(significand), (sign_exponent & 0x7FFF) - 16383 - 63);
    return (sign_exponent & 0x8000) != 0 ? -magnitude : magnitude;
}

// |x| (FABS: no flag, whatever x holds).
inline long double magnitude_of(long double x) { return __builtin_fabsl(x); }
inline softx::Real magnitude_of(const softx::Real& x) {
    const softx::X80 bits = x.bits();
    return softx::Real(
        softx::X80{bits.significand, static_cast<uint16_t>(bits.sign_exponent & 0x7FFF)});
}

#if defined(VORKANE_SOFTWARE_EXTENDED) || !(defined(__x86_64__) || defined(__i386__))
inline constexpr bool software_extended = true;
using real = softx::Real;
inline real& program_real(long double& slot) { return softx::in_slot(slot); }
inline const real& program_real(const long double& slot) { return softx::in_slot(slot); }
inline real* program_reals(long double* slots) { return softx::in_slots(slots); }
#else
inline constexpr bool software_extended = false;
using real = long double;
inline real& program_real(long double& slot) { return slot; }
inline const real& program_real(const long double& slot) { return slot; }
inline real* program_reals(long double* slots) { return slots; }
#endif

}  // namespace vkrt
