// The number types the evaluation is written over: the x87 unit's long
// double where the processor has one, and the software extended format
// (softx::Real) anywhere. Both give the same bytes for the same order of
// operations. What code over a type R needs beyond its operators: the
// constants as values of R, the conversion of a 32-bit integer, and the
// truncation to one.
#pragma once

#include <cstdint>
#include <type_traits>

#include "ephemeris/constants.hpp"
#include "ephemeris/truncate.hpp"
#include "platform/extended_real.hpp"
#include "platform/soft_real.hpp"

namespace ephemeris {

using vkrt::number;

// The constants as values of R, fixed when compiled.
template <typename R>
struct Constants {
    static constexpr R tmin = number<R>(ephemeris::tmin);
    static constexpr R tmax = number<R>(ephemeris::tmax);
    static constexpr R record_span = number<R>(ephemeris::record_span);
    static constexpr R au = number<R>(ephemeris::au);
    static constexpr R moon_share = number<R>(ephemeris::moon_share);
    static constexpr R zero = number<R>(ephemeris::zero);
    static constexpr R one = number<R>(ephemeris::one);
    static constexpr R two = number<R>(ephemeris::two);
    static constexpr R four = number<R>(ephemeris::four);
    // The reciprocals of the sub-interval lengths, exact.
    static constexpr R per_32 = number<R>(1.0L / 32);
    static constexpr R per_16 = number<R>(1.0L / 16);
    static constexpr R per_8 = number<R>(1.0L / 8);
    static constexpr R per_4 = number<R>(1.0L / 4);
    static constexpr R length[body_count + 1] = {
        number<R>(nper[0].length), number<R>(nper[1].length),  number<R>(nper[2].length),
        number<R>(nper[3].length), number<R>(nper[4].length),  number<R>(nper[5].length),
        number<R>(nper[6].length), number<R>(nper[7].length),  number<R>(nper[8].length),
        number<R>(nper[9].length), number<R>(nper[10].length), number<R>(nper[11].length),
    };
};

// What a value of R is held in between its load and its store: R itself on
// the unit, the unpacked form (softx::Value) in the software format. Sums
// and recurrences kept in variables of this type pack and unpack nothing.
template <typename R>
using Held = std::conditional_t<std::is_same_v<R, softx::Real>, softx::Value, R>;

// A value of R read once for several operations, or handed to a function:
// a reference to the stored value on the unit (whose operations take it
// from memory), the unpacked value itself in the software format (so that
// the caller's variable keeps no address and can stay in registers).
template <typename R>
using Loaded = std::conditional_t<std::is_same_v<R, softx::Real>, softx::Value, const R&>;

using softx::truncate_to_int32;
using vkrt::from_int32;

// The number type of the program's own evaluation (platform/extended_real).
using vkrt::program_real;
using vkrt::program_reals;
using vkrt::real;
using vkrt::software_extended;

}  // namespace ephemeris
