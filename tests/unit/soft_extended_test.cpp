// The software extended format: hand-derived results and flags of the cases
// that decide its rules (these hold on every processor), and a sample of
// random operands of every class against the x87 unit where there is one.
#include <gtest/gtest.h>
#include <cstdint>
#include <string>

#include "platform/soft_extended.hpp"
#include "support/soft_extended_comparison.hpp"

namespace {

using softx::X80;

// Bit 63 of the significand is the explicit integer bit, and bit 62 is the quiet bit of a NaN.
constexpr uint64_t jbit = uint64_t{1} << 63;  // the integer bit
constexpr uint64_t q = uint64_t{1} << 62;     // the quiet bit
constexpr unsigned IE = softx::invalid, DE = softx::denormal, ZE = softx::zero_divide,
                   OE = softx::overflow, UE = softx::underflow, PE = softx::precision;

// Takes the sign and exponent first, while the X80 aggregate stores the significand first, so the
// braces reorder them.
constexpr X80 x(uint16_t sign_exponent, uint64_t significand) {
    return {significand, sign_exponent};
}

// The top bit of sign_exponent is the sign, and the exponent bias is 0x3fff. The exponent field
// 0x7fff with only the integer bit set is infinity. The indefinite is the negative quiet NaN with
// no other significand bits.
constexpr X80 one = x(0x3fff, jbit);
constexpr X80 minus_one = x(0xbfff, jbit);
constexpr X80 plus_zero = x(0, 0);
constexpr X80 minus_zero = x(0x8000, 0);
constexpr X80 infinity = x(0x7fff, jbit);
constexpr X80 indefinite = x(0xffff, jbit | q);
constexpr X80 smallest_normal = x(0x0001, jbit);  // 2^-16382
constexpr X80 largest = x(0x7ffe, ~uint64_t{0});

enum class Op { add, sub, mul, div };

struct SoftCase {
    const char* what;
    Op op;
    X80 a, b, result;
    unsigned flags;
};

X80 apply(Op op, X80 a, X80 b, unsigned& flags) {
    switch (op) {
    case Op::add: return softx::add(a, b, flags);
    case Op::sub: return softx::sub(a, b, flags);
    case Op::mul: return softx::mul(a, b, flags);
    case Op::div: return softx::div(a, b, flags);
    }
    // Reached only for a value outside the four operations.
    return {};
}

TEST(SoftExtended, HandDerivedResultsAndFlags) {
    // With exponent field 0 the scale is 2^-16382 and there is no integer bit. So x(0, q), with
    // only bit 62 set, is half the smallest normal: 2^-16383. Underflow is raised only when a tiny
    // result is also inexact. 1 / 3 gives 0xaaaa...ab at exponent 0x3ffd: 1.333... times 2^-2,
    // rounded up in its last bit.
    const SoftCase cases[] = {
        {"1 + 1 = 2", Op::add, one, one, x(0x4000, jbit), 0},
        {"x + (-x) is +0", Op::add, one, minus_one, plus_zero, 0},
        {"+0 + -0 is +0", Op::add, plus_zero, minus_zero, plus_zero, 0},
        {"-0 + -0 is -0", Op::add, minus_zero, minus_zero, minus_zero, 0},
        {"1 + 2^-64: a tie, to even", Op::add, one, x(0x3fff - 64, jbit), one, PE},
        {"(1 + 2^-63) + 2^-64: a tie, up to even", Op::add, x(0x3fff, jbit | 1),
         x(0x3fff - 64, jbit), x(0x3fff, jbit | 2), PE},
        {"1 + 2^-64 + 2^-127: above the tie", Op::add, one, x(0x3fff - 64, jbit | 1),
         x(0x3fff, jbit | 1), PE},
        {"1 - 2^-200: just below 1", Op::sub, one, x(0x3fff - 200, jbit), one, PE},
        {"largest * 2 overflows", Op::mul, largest, x(0x4000, jbit), infinity, OE | PE},
        {"2^-16382 (1 - 2^-126) rounds up to 2^-16382: precision only", Op::mul,
         x(0x3ffe, ~uint64_t{1}), x(0x0001, jbit | 1), smallest_normal, PE},
        {"2^-16383 exactly: a denormal, no flag", Op::mul, smallest_normal, x(0x3ffe, jbit),
         x(0, q), 0},
        {"2^-16383 (1 + 2^-63): tiny and inexact", Op::mul, x(0x0001, jbit | 1), x(0x3ffe, jbit),
         x(0, q), UE | PE},
        {"a denormal times 1", Op::mul, x(0, 5), one, x(0, 5), DE},
        {"a pseudo-denormal times 1 is normal", Op::mul, x(0, jbit), one, smallest_normal, DE},
        {"a denormal against an infinity", Op::add, x(0, 5), infinity, infinity, DE},
        {"0 * infinity", Op::mul, plus_zero, infinity, indefinite, IE},
        {"0 / 0", Op::div, plus_zero, plus_zero, indefinite, IE},
        {"infinity / infinity", Op::div, infinity, infinity, indefinite, IE},
        {"infinity / 0, no flag", Op::div, infinity, minus_zero, x(0xffff, jbit), 0},
        {"1 / 0", Op::div, one, plus_zero, infinity, ZE},
        {"a denormal / 0: zero-divide only", Op::div, x(0x8000, 5), plus_zero, x(0xffff, jbit), ZE},
        {"1 / 3", Op::div, one, x(0x4000, 0xc000000000000000), x(0x3ffd, 0xaaaaaaaaaaaaaaab), PE},
        {"infinity - infinity", Op::sub, infinity, infinity, indefinite, IE},
        {"a signalling NaN is quieted", Op::add, x(0x7fff, jbit | 1), one, x(0x7fff, jbit | q | 1),
         IE},
        {"a quiet NaN beats a signalling one", Op::mul, x(0x7fff, jbit | 1), x(0x7fff, jbit | q),
         x(0x7fff, jbit | q), IE},
        {"the larger significand wins", Op::add, x(0x7fff, jbit | q | 1), x(0xffff, jbit | q | 2),
         x(0xffff, jbit | q | 2), 0},
        {"equal significands: the positive one", Op::sub, x(0xffff, jbit | q | 3),
         x(0x7fff, jbit | q | 3), x(0x7fff, jbit | q | 3), 0},
        {"an unnormal gives the indefinite, even against a NaN", Op::add, x(0x3fff, q),
         x(0x7fff, jbit | q | 7), indefinite, IE},
        {"a pseudo-infinity", Op::mul, x(0x7fff, 0), one, indefinite, IE},
        {"a NaN decides: no denormal flag", Op::add, x(0x7fff, jbit | q), x(0, 1),
         x(0x7fff, jbit | q), 0},
    };
    for (const SoftCase& c : cases) {
        // Flags start at zero for each case, so the comparison is against exactly the flags that
        // case raised.
        unsigned flags = 0;
        const X80 r = apply(c.op, c.a, c.b, flags);
        EXPECT_EQ(r.sign_exponent, c.result.sign_exponent) << c.what;
        EXPECT_EQ(r.significand, c.result.significand) << c.what;
        EXPECT_EQ(flags, c.flags) << c.what;
    }
}

TEST(SoftExtended, ConversionsAndComparisons) {
    unsigned flags = 0;
    EXPECT_EQ(softx::truncate_to_int32(x(0x401d, 0xfffffffe00000000), flags),
              2147483647);  // 2^31 - 1
    EXPECT_EQ(flags, 0u);
    // The flags are still zero from the previous check. -(2^31 + 0.5) truncates to INT32_MIN with
    // precision only.
    EXPECT_EQ(softx::truncate_to_int32(x(0xc01e, jbit | (uint64_t{1} << 31)), flags),
              INT32_MIN);  // -(2^31 + 0.5)
    EXPECT_EQ(flags, PE);
    flags = 0;
    EXPECT_EQ(softx::truncate_to_int32(x(0x401e, jbit), flags), INT32_MIN);  // 2^31: out of range
    EXPECT_EQ(flags, IE);
    flags = 0;
    EXPECT_EQ(softx::truncate_to_int32(x(0, 1), flags), 0);  // a denormal: no denormal flag
    EXPECT_EQ(flags, PE);
    flags = 0;
    const X80 minus_seven = softx::from_int32(-7);
    // -7 is -1.75 times 2^2: the sign bit plus exponent 0x3fff + 2 gives 0xc001, and 1.11 in
    // binary gives 0xe0...0.
    EXPECT_EQ(minus_seven.sign_exponent, 0xc001);
    EXPECT_EQ(minus_seven.significand, 0xe000000000000000);
    // The least double subnormal is normal in the extended format, so only its exponent is
    // checked. Reading the subnormal operand raises the denormal flag.
    const X80 widened = softx::from_binary64(4.9406564584124654e-324, flags);  // 2^-1074
    EXPECT_EQ(widened.sign_exponent, 0x3fff - 1074);
    EXPECT_EQ(flags, DE);
    flags = 0;
    // The quiet comparison reports a quiet NaN as unordered without a flag, while the signalling
    // comparison raises invalid for the same operands.
    EXPECT_EQ(softx::compare_quiet(x(0x7fff, jbit | q), one, flags), softx::Order::unordered);
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(softx::compare_signalling(x(0x7fff, jbit | q), one, flags), softx::Order::unordered);
    EXPECT_EQ(flags, IE);
    flags = 0;
    EXPECT_EQ(softx::compare_quiet(minus_zero, plus_zero, flags), softx::Order::equal);
    EXPECT_EQ(softx::compare_signalling_m64(one, 2.0, flags), softx::Order::less);
    EXPECT_EQ(flags, 0u);
}

#if defined(__x86_64__) || defined(__i386__)
// The gate of the test stages compares ten million pairs a operation; this
// sample of each runs with the unit tests.
TEST(SoftExtended, AgreesWithTheX87UnitOnASample) {
    // Each test in the sample runs 20000 pairs, except the carry-edge tests, which run 20000
    // divided by edge_share.
    for (const auto& t : testing_support::compare_with_x87(20000, 7)) {
        const bool edges = t.name.find("carry edges") != std::string::npos;
        EXPECT_EQ(t.cases, edges ? 20000u / testing_support::edge_share : 20000u) << t.name;
        EXPECT_EQ(t.mismatches, 0u) << t.name << ": " << t.first_mismatch;
    }
}
#endif

}  // namespace
