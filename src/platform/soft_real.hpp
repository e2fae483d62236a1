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

// The sticky flags of this thread's software operations. On ELF systems
// initial-exec: every operation reaches it at a fixed offset from the
// thread pointer, where the general model would call __tls_get_addr (in the
// shared library at run time; in the static program the link relaxes the
// call, but the compiler has already saved registers around it). Loaded by
// dlopen (as the Python package loads the library), its four bytes come from
// the static thread-local room the dynamic loader keeps for such libraries;
// the python stage's tests load it that way.
#if defined(__ELF__)
inline thread_local unsigned flag_word [[gnu::tls_model("initial-exec")]] = 0;
#else
inline thread_local unsigned flag_word = 0;
#endif

class Value;

// Its ten bytes are laid out as the unit stores them, in a slot of 16 bytes
// as a long double's: an array of long double can hold Real values (and may
// be read as one, hence may_alias). Its operations take and give Values.
class __attribute__((may_alias)) Real {
public:
    // Uninitialised, as a long double is.
    // cppcheck-suppress uninitMemberVar
    Real() = default;
    constexpr explicit Real(X80 bits) : bits_(bits) {}
    // A Value converts where it is stored, to its ten bytes.
    constexpr Real(const Value& v);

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

private:
    X80 bits_;
};

// A value between its load and its store, unpacked (see Unpacked): what the
// operators give, and what code that keeps values in registers holds them
// in. Reading a Real unpacks it, storing a Value packs it.
class Value {
public:
    // Uninitialised, as a long double is.
    // cppcheck-suppress uninitMemberVar
    Value() = default;
    // A Real converts where it is read.
    constexpr Value(const Real& r) : u_(unpacked(r.bits())) {}
    constexpr explicit Value(Unpacked u) : u_(u) {}

    constexpr const Unpacked& unpacked_value() const { return u_; }
    constexpr X80 bits() const { return packed(u_); }

private:
    Unpacked u_;
};

constexpr Real::Real(const Value& v) : bits_(v.bits()) {}

// The operators, on Values and (through the conversion) on Reals.
[[gnu::always_inline]] inline Value operator+(const Value& a, const Value& b) {
    return Value(add(a.unpacked_value(), b.unpacked_value(), flag_word));
}
[[gnu::always_inline]] inline Value operator-(const Value& a, const Value& b) {
    return Value(sub(a.unpacked_value(), b.unpacked_value(), flag_word));
}
[[gnu::always_inline]] inline Value operator*(const Value& a, const Value& b) {
    return Value(mul(a.unpacked_value(), b.unpacked_value(), flag_word));
}
[[gnu::always_inline]] inline Value operator/(const Value& a, const Value& b) {
    return Value(div(a.unpacked_value(), b.unpacked_value(), flag_word));
}

[[gnu::always_inline]] inline Value operator+(const Value& a, double m) {
    return Value(add_m64(a.unpacked_value(), m, flag_word));
}
[[gnu::always_inline]] inline Value operator+(double m, const Value& a) {
    return Value(add_m64(a.unpacked_value(), m, flag_word));
}
[[gnu::always_inline]] inline Value operator-(const Value& a, double m) {
    return Value(sub_m64(a.unpacked_value(), m, flag_word));
}
[[gnu::always_inline]] inline Value operator-(double m, const Value& a) {
    return Value(subr_m64(a.unpacked_value(), m, flag_word));
}
[[gnu::always_inline]] inline Value operator*(const Value& a, double m) {
    return Value(mul_m64(a.unpacked_value(), m, flag_word));
}
[[gnu::always_inline]] inline Value operator*(double m, const Value& a) {
    return Value(mul_m64(a.unpacked_value(), m, flag_word));
}
[[gnu::always_inline]] inline Value operator/(const Value& a, double m) {
    return Value(div_m64(a.unpacked_value(), m, flag_word));
}
[[gnu::always_inline]] inline Value operator/(double m, const Value& a) {
    return Value(divr_m64(a.unpacked_value(), m, flag_word));
}

// The comparisons, on the ten bytes.
namespace compared {
inline bool at_most(Order o) { return o == Order::less || o == Order::equal; }
inline Order signalling(const Real& a, const Real& b) {
    return compare_signalling(a.bits(), b.bits(), flag_word);
}
inline Order signalling(const Real& a, double m) {
    return compare_signalling_m64(a.bits(), m, flag_word);
}
inline Order quiet(const Real& a, const Real& b) {
    return compare_quiet(a.bits(), b.bits(), flag_word);
}
}  // namespace compared

inline bool operator<(const Real& a, const Real& b) {
    return compared::signalling(a, b) == Order::less;
}
inline bool operator>(const Real& a, const Real& b) {
    return compared::signalling(a, b) == Order::greater;
}
inline bool operator<=(const Real& a, const Real& b) {
    return compared::at_most(compared::signalling(a, b));
}
inline bool operator>=(const Real& a, const Real& b) {
    return compared::at_most(compared::signalling(b, a));
}
inline bool operator==(const Real& a, const Real& b) {
    return compared::quiet(a, b) == Order::equal;
}
inline bool operator!=(const Real& a, const Real& b) {
    return compared::quiet(a, b) != Order::equal;
}
inline bool operator<(const Real& a, double m) { return compared::signalling(a, m) == Order::less; }
inline bool operator>(const Real& a, double m) {
    return compared::signalling(a, m) == Order::greater;
}

// A long double's slot read as a Real: where long double is the x87 format,
// the same value.
inline Real& in_slot(long double& slot) { return reinterpret_cast<Real&>(slot); }
inline const Real& in_slot(const long double& slot) { return reinterpret_cast<const Real&>(slot); }
inline Real* in_slots(long double* slots) { return reinterpret_cast<Real*>(slots); }
static_assert(sizeof(Real) == 16);

// FISTTP m32.
inline int32_t truncate_to_int32(const Real& x) { return truncate_to_int32(x.bits(), flag_word); }

}  // namespace softx
