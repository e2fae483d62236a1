// An extended real computed by the software extended format, with the
// operators of a floating-point type: code written over the number type
// runs the same order of operations on it as on the x87 unit's long double,
// with the same bytes and flags. The flags accumulate in a flag word of the
// thread, as the unit's status word does.
//
// As the compiler does for long double on the unit: an operand that is a
// binary64 value takes part as the memory operand (FADD m64 and its kind),
// the relational operators are signalling comparisons (FCOMI), == and != quiet
// ones (FUCOMI).
#pragma once

#include <cstdint>

#include "platform/soft_extended.hpp"

namespace softx {

// The sticky flags of this thread's software operations.
inline thread_local unsigned flag_word = 0;

// Its ten bytes are laid out as the unit stores them, in a slot of 16 bytes
// as a long double's: an array of long double can hold Real values (and may
// be read as one, hence may_alias).
class __attribute__((may_alias)) Real {
public:
    // Uninitialised, as a long double is.
    // cppcheck-suppress uninitMemberVar
    Real() = default;
    constexpr explicit Real(X80 bits) : bits_(bits) {}

    // A constant whose value has at most 64 significant bits and lies in
    // the format's normal range (or is zero), in any floating-point type:
    // exact, no flag.
    static constexpr Real exact(long double v) {
        if (v == 0) return Real(X80{0, 0});
        const bool negative = v < 0;
        if (negative) v = -v;
        int e = 0;
        while (v >= 2) {
            v /= 2;
            ++e;
        }
        while (v < 1) {
            v *= 2;
            --e;
        }
        const auto significand = static_cast<uint64_t>(v * 9223372036854775808.0L);
        return Real(X80{significand, static_cast<uint16_t>((negative ? 0x8000 : 0) | (16383 + e))});
    }

    // FLD m64 and FILD m32.
    static Real widen(double d) { return Real(from_binary64(d, flag_word)); }
    static Real from(int32_t i) { return Real(from_int32(i)); }

    constexpr const X80& bits() const { return bits_; }

    friend Real operator+(const Real& a, const Real& b) {
        return Real(add(a.bits_, b.bits_, flag_word));
    }
    friend Real operator-(const Real& a, const Real& b) {
        return Real(sub(a.bits_, b.bits_, flag_word));
    }
    friend Real operator*(const Real& a, const Real& b) {
        return Real(mul(a.bits_, b.bits_, flag_word));
    }
    friend Real operator/(const Real& a, const Real& b) {
        return Real(div(a.bits_, b.bits_, flag_word));
    }

    friend Real operator+(const Real& a, double m) { return Real(add_m64(a.bits_, m, flag_word)); }
    friend Real operator+(double m, const Real& a) { return Real(add_m64(a.bits_, m, flag_word)); }
    friend Real operator-(const Real& a, double m) { return Real(sub_m64(a.bits_, m, flag_word)); }
    friend Real operator-(double m, const Real& a) { return Real(subr_m64(a.bits_, m, flag_word)); }
    friend Real operator*(const Real& a, double m) { return Real(mul_m64(a.bits_, m, flag_word)); }
    friend Real operator*(double m, const Real& a) { return Real(mul_m64(a.bits_, m, flag_word)); }
    friend Real operator/(const Real& a, double m) { return Real(div_m64(a.bits_, m, flag_word)); }
    friend Real operator/(double m, const Real& a) { return Real(divr_m64(a.bits_, m, flag_word)); }

    friend bool operator<(const Real& a, const Real& b) { return signalling(a, b) == Order::less; }
    friend bool operator>(const Real& a, const Real& b) {
        return signalling(a, b) == Order::greater;
    }
    friend bool operator<=(const Real& a, const Real& b) { return at_most(signalling(a, b)); }
    friend bool operator>=(const Real& a, const Real& b) { return at_most(signalling(b, a)); }
    friend bool operator==(const Real& a, const Real& b) { return quiet(a, b) == Order::equal; }
    friend bool operator!=(const Real& a, const Real& b) { return quiet(a, b) != Order::equal; }
    friend bool operator<(const Real& a, double m) { return signalling(a, m) == Order::less; }
    friend bool operator>(const Real& a, double m) { return signalling(a, m) == Order::greater; }

private:
    static bool at_most(Order o) { return o == Order::less || o == Order::equal; }
    static Order signalling(const Real& a, const Real& b) {
        return compare_signalling(a.bits_, b.bits_, flag_word);
    }
    static Order signalling(const Real& a, double m) {
        return compare_signalling_m64(a.bits_, m, flag_word);
    }
    static Order quiet(const Real& a, const Real& b) {
        return compare_quiet(a.bits_, b.bits_, flag_word);
    }

    X80 bits_;
};

// A long double's slot read as a Real: where long double is the x87 format,
// the same value.
inline Real& in_slot(long double& slot) { return reinterpret_cast<Real&>(slot); }
inline const Real& in_slot(const long double& slot) { return reinterpret_cast<const Real&>(slot); }
inline Real* in_slots(long double* slots) { return reinterpret_cast<Real*>(slots); }
static_assert(sizeof(Real) == 16);

// FISTTP m32.
inline int32_t truncate_to_int32(const Real& x) { return truncate_to_int32(x.bits(), flag_word); }

}  // namespace softx
