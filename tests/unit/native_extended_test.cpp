// The conversions between binary128 (64-bit ARM's long double) and the
// extended format: hand-derived cases, and on x86-64 the compiler's own
// conversions between long double and __float128, a separate implementation.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>

#include "platform/native_extended.hpp"
#include "support/extended_operands.hpp"

namespace {

using softx::X80;
using vkrt::u128;

// The explicit integer bit of the extended significand, bit 63: set in normal values, clear in
// denormals and zeros.
constexpr uint64_t jbit = uint64_t{1} << 63;
// Builds binary128 bits: the sign and 15-bit biased exponent fill the top 16 bits (112 to 127) and
// the fraction the low 112, so quad(0x3fff, 0) is 1 and quad(0xbfff, bit(111)) is -1.5.
constexpr u128 quad(unsigned sign_exponent, u128 fraction) {
    return (u128{sign_exponent} << 112) | fraction;
}
constexpr u128 bit(int n) { return u128{1} << n; }

// Compares the two fields one by one, so the result depends only on the significand and the sign
// and exponent.
bool same(X80 a, X80 b) {
    return a.significand == b.significand && a.sign_exponent == b.sign_exponent;
}

// The 63 fraction bits below the extended integer bit land on the top 63 of binary128's 112, so
// extended bit 0 becomes bit 112 - 63 = 49. A pseudo-denormal (exponent 0, integer bit set) is
// read as 2^-16382 and so gets biased exponent 1. The expected results for unnormals,
// pseudo-infinities and pseudo-NaNs are all quad(0xffff, bit(111)): sign set, quiet bit set, no
// payload.
TEST(NativeExtended, ExtendedValuesBecomeTheBinary128ValuesOfTheSameNumber) {
    struct Case {
        const char* what;
        X80 x;
        u128 q;
    };
    const Case cases[] = {
        {"1", {jbit, 0x3fff}, quad(0x3fff, 0)},
        {"-1.5", {jbit | (jbit >> 1), 0xbfff}, quad(0xbfff, bit(111))},
        {"the last significand bit", {jbit | 1, 0x3fff}, quad(0x3fff, bit(49))},
        {"-0", {0, 0x8000}, quad(0x8000, 0)},
        {"infinity", {jbit, 0x7fff}, quad(0x7fff, 0)},
        {"smallest denormal 2^-16445", {1, 0}, quad(0, bit(49))},
        {"largest denormal", {jbit - 1, 0}, quad(0, (bit(63) - 1) << 49)},
        {"pseudo-denormal 2^-16382", {jbit, 0}, quad(1, 0)},
        {"pseudo-denormal above it", {jbit | 1, 0}, quad(1, bit(49))},
        {"signalling NaN keeps its payload", {jbit | 5, 0x7fff}, quad(0x7fff, u128{5} << 49)},
        {"quiet NaN", {jbit | (jbit >> 1), 0xffff}, quad(0xffff, bit(111))},
        {"unnormal", {jbit >> 1, 0x3fff}, quad(0xffff, bit(111))},
        {"pseudo-infinity", {0, 0x7fff}, quad(0xffff, bit(111))},
        {"pseudo-NaN", {1, 0x7fff}, quad(0xffff, bit(111))},
    };
    // The cases are compared as whole 128-bit integers, so every bit must match, padding included.
    for (const Case& c : cases) EXPECT_TRUE(vkrt::quad_from_extended(c.x) == c.q) << c.what;
}

// Narrowing drops the low 49 bits of the binary128 fraction, and bit 48 is half a unit of the kept
// last place. For "tie, odd below", bits 49 and 48 give a kept 1 plus exactly a half, and the tie
// goes to the even 2. An all-ones fraction at exponent 0xbfff rounds up past the significand and
// becomes 2^1 with exponent 0xc000. Bit 48 of a subnormal is 2^-16446, half of the smallest
// extended denormal, so it ties to zero.
TEST(NativeExtended, Binary128ValuesRoundToTheNearestExtendedValueTiesToEven) {
    struct Case {
        const char* what;
        u128 q;
        X80 x;
    };
    const Case cases[] = {
        {"exact", quad(0x3fff, bit(49)), {jbit | 1, 0x3fff}},
        {"tie, even below", quad(0x3fff, bit(48)), {jbit, 0x3fff}},
        {"tie, odd below", quad(0x3fff, bit(49) | bit(48)), {jbit | 2, 0x3fff}},
        {"just above the tie", quad(0x3fff, bit(48) | 1), {jbit | 1, 0x3fff}},
        {"just below the tie", quad(0x3fff, bit(48) - 1), {jbit, 0x3fff}},
        {"carry into the exponent", quad(0xbfff, bit(112) - 1), {jbit, 0xc000}},
        {"largest binary128 overflows", quad(0x7ffe, bit(112) - 1), {jbit, 0x7fff}},
        {"smallest subnormal to +0", quad(0, 1), {0, 0}},
        {"-(2^-16446) ties to -0", quad(0x8000, bit(48)), {0, 0x8000}},
        {"3 * 2^-16446 ties to 2 * 2^-16445", quad(0, bit(49) | bit(48)), {2, 0}},
        {"below the smallest normal rounds up to it", quad(0, bit(112) - 1), {jbit, 1}},
        {"infinity", quad(0xffff, 0), {jbit, 0xffff}},
        {"NaN payload kept at the top",
         quad(0x7fff, bit(111) | bit(49)),
         {jbit | (jbit >> 1) | 1, 0x7fff}},
        {"NaN with a payload below the kept bits: quiet",
         quad(0x7fff, 1),
         {jbit | (jbit >> 1), 0x7fff}},
    };
    for (const Case& c : cases) EXPECT_TRUE(same(vkrt::extended_from_quad(c.q), c.x)) << c.what;
}

#if defined(__x86_64__)
// The compiler's conversions (its run-time's, in integer arithmetic) for
// every class of operand but the NaNs, which they quieten, the encodings the
// unit refuses, and pseudo-denormals, which they read at half the unit's
// value (the hand-derived cases above hold the unit's reading).
TEST(NativeExtended, ConversionsAgreeWithTheCompilersOwn) {
    // The fixed seed makes every run draw the same operands.
    testing_support::Random random(29);
    int compared = 0;
    for (int i = 0; i < 200000; ++i) {
        // Half the operands come from the shared generator. The other half have random sign and
        // exponent bits and a significand with the integer bit forced on.
        const X80 x = random.next() % 2 == 0
                          ? testing_support::random_extended(random)
                          : X80{random.next() | jbit, static_cast<uint16_t>(random.next())};
        const unsigned exponent = x.sign_exponent & 0x7fff;
        const bool normalised = (x.significand & jbit) != 0;
        // Skips exponent 0x7fff (infinities and every kind of NaN), unnormals (nonzero exponent
        // with a clear integer bit) and pseudo-denormals (zero exponent with a set integer bit).
        // These are the classes excluded in the comment above.
        if (exponent == 0x7fff || (exponent != 0) != normalised) continue;
        long double value;
        // Zeroes the whole long double first so its bytes past the tenth hold no leftover data.
        std::memset(&value, 0, sizeof value);
        // On x86-64 the significand takes bytes 0 to 7 and the sign and exponent bytes 8 and 9.
        std::memcpy(&value, &x.significand, 8);
        std::memcpy(reinterpret_cast<char*>(&value) + 8, &x.sign_exponent, 2);
        // The compiler's own widening; it is exact, so there is nothing to round.
        const __float128 wide = value;
        u128 expected;
        std::memcpy(&expected, &wide, sizeof expected);
        ASSERT_TRUE(vkrt::quad_from_extended(x) == expected)
            << std::hex << x.sign_exponent << ' ' << x.significand;

        // A binary128 value with any low bits, rounded back.
        const u128 q = expected ^ (u128{random.next()} & (bit(49) - 1));
        __float128 narrow_from;
        std::memcpy(&narrow_from, &q, sizeof q);
        // The compiler narrows under the unit's current rounding mode, which is the default
        // round-to-nearest here.
        const long double narrowed = static_cast<long double>(narrow_from);
        X80 rounded{};
        std::memcpy(&rounded.significand, &narrowed, 8);
        std::memcpy(&rounded.sign_exponent, reinterpret_cast<const char*>(&narrowed) + 8, 2);
        ASSERT_TRUE(same(vkrt::extended_from_quad(q), rounded))
            << std::hex << x.sign_exponent << ' ' << x.significand;
        ++compared;
    }
    // Guards against the filter above discarding so many operands that the comparison means
    // little.
    EXPECT_GT(compared, 150000);
}

#endif

}  // namespace
