/*
 * Checks a software extended-precision arithmetic against the x87 unit on random operands, for 19
 * operations. Each case runs the software form and the x87 form on the same operands and passes
 * both results and exception flags to tally. tally counts cases, the flags the hardware raised,
 * and mismatches, and keeps a text of the first mismatch. Outside x86, compare_with_x87 returns an
 * empty list.
 */
#include "support/soft_extended_comparison.hpp"

#if defined(__x86_64__) || defined(__i386__)

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "support/extended_operands.hpp"
#include "support/x87_operations.hpp"

namespace testing_support {

namespace {

using softx::Order;
using softx::X80;

// Sign and exponent as 4 hex digits, then the 64-bit significand as 16, separated by a colon.
std::string text(const X80& x) {
    char s[32];
    std::snprintf(s, sizeof s, "%04x:%016" PRIx64, x.sign_exponent, x.significand);
    return s;
}
// A binary64 is shown as its bit pattern, so values that print alike as decimals still differ
// here.
std::string text(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    char s[32];
    std::snprintf(s, sizeof s, "m64 %016" PRIx64, bits);
    return s;
}
std::string text(int32_t i) { return std::to_string(i); }
std::string text(Order o) {
    static const char* const names[] = {"less", "equal", "greater", "unordered"};
    return names[static_cast<int>(o)];
}
// Flags print as two hex digits, bit f for flag f.
std::string text(unsigned flags) {
    char s[8];
    std::snprintf(s, sizeof s, "%02x", flags);
    return s;
}

bool same(const X80& a, const X80& b) {
    return a.significand == b.significand && a.sign_exponent == b.sign_exponent;
}
bool same(int32_t a, int32_t b) { return a == b; }
bool same(Order a, Order b) { return a == b; }

// One case: the software result and flags against the unit's.
template <typename R, typename A, typename B>
void tally(OperationTally& t, const A& a, const B& b, R soft, unsigned soft_flags, R hard,
           unsigned hard_flags) {
    // Only the six low flag bits that the x87 raised are counted. A case matches only when both
    // the result and the flags agree. Only the first mismatch's text is kept, and later mismatches
    // are only counted.
    ++t.cases;
    for (int f = 0; f < 6; ++f) t.raised[f] += (hard_flags >> f) & 1;
    if (same(soft, hard) && soft_flags == hard_flags) return;
    if (t.mismatches++ == 0)
        t.first_mismatch = text(a) + " , " + text(b) + ": software " + text(soft) + " flags " +
                           text(soft_flags) + ", x87 " + text(hard) + " flags " + text(hard_flags);
}

// The software forms on the ten bytes (the same names take unpacked values).
using OnBytes = X80 (*)(X80, X80, unsigned&);
using OnBytesAndM64 = X80 (*)(X80, double, unsigned&);

// Both forms get the same operands and start with zero flags.
template <typename Soft, typename Hard, typename A, typename B>
void binary(OperationTally& t, Soft soft, Hard hard, const A& a, const B& b) {
    unsigned fs = 0, fh = 0;
    const auto rs = soft(a, b, fs);
    const auto rh = hard(a, b, fh);
    tally(t, a, b, rs, fs, rh, fh);
}

}  // namespace

std::vector<OperationTally> compare_with_x87(uint64_t pairs, uint64_t seed) {
    static const char* const names[] = {"add",
                                        "sub",
                                        "mul",
                                        "div",
                                        "add m64",
                                        "sub m64",
                                        "subr m64",
                                        "mul m64",
                                        "div m64",
                                        "divr m64",
                                        "load m64",
                                        "from int32",
                                        "truncate int32",
                                        "compare quiet",
                                        "compare signalling",
                                        "compare signalling m64",
                                        "add, carry edges",
                                        "mul, carry edges",
                                        "mul m64, carry edges"};
    std::vector<OperationTally> t;
    // The tallies follow the order of names, so each index used below must stay in step with the
    // list.
    for (const char* name : names) t.push_back({name, 0, 0, {}, {}});
    Random random(seed);
    for (uint64_t n = 0; n < pairs; ++n) {
        // All draws come from one generator, so a seed fixes every case. Adding or reordering a
        // draw changes all the cases after it.
        const X80 a = random_extended(random);
        binary(t[0], OnBytes{softx::add}, x87::add, a, random_partner(random, a, Pairing::sum));
        binary(t[1], OnBytes{softx::sub}, x87::sub, a, random_partner(random, a, Pairing::sum));
        binary(t[2], OnBytes{softx::mul}, x87::mul, a, random_partner(random, a, Pairing::product));
        binary(t[3], OnBytes{softx::div}, x87::div, a,
               random_partner(random, a, Pairing::quotient));
        binary(t[4], OnBytesAndM64{softx::add_m64}, x87::add_m64, a, random_binary64(random, a));
        binary(t[5], OnBytesAndM64{softx::sub_m64}, x87::sub_m64, a, random_binary64(random, a));
        binary(t[6], OnBytesAndM64{softx::subr_m64}, x87::subr_m64, a, random_binary64(random, a));
        binary(t[7], OnBytesAndM64{softx::mul_m64}, x87::mul_m64, a, random_binary64(random, a));
        binary(t[8], OnBytesAndM64{softx::div_m64}, x87::div_m64, a, random_binary64(random, a));
        binary(t[9], OnBytesAndM64{softx::divr_m64}, x87::divr_m64, a, random_binary64(random, a));
        {
            const double d = random_binary64(random, a);
            unsigned fs = 0, fh = 0;
            const X80 rs = softx::from_binary64(d, fs), rh = x87::from_binary64(d, fh);
            // The 0 fills the second operand's place in the text only.
            tally(t[10], d, 0, rs, fs, rh, fh);
        }
        {
            const auto i = static_cast<int32_t>(random.next() >> random.below(64));
            // Flags are fixed at 0 for both forms, so only the results are compared here.
            tally(t[11], i, 0, softx::from_int32(i), 0u, x87::from_int32(i), 0u);
        }
        {
            const X80 x = random_for_truncation(random);
            unsigned fs = 0, fh = 0;
            const int32_t rs = softx::truncate_to_int32(x, fs), rh = x87::truncate_to_int32(x, fh);
            tally(t[12], x, 0, rs, fs, rh, fh);
        }
        binary(t[13], softx::compare_quiet, x87::compare_quiet, a,
               random_partner(random, a, Pairing::sum));
        binary(t[14], softx::compare_signalling, x87::compare_signalling, a,
               random_partner(random, a, Pairing::sum));
        binary(t[15], softx::compare_signalling_m64, x87::compare_signalling_m64, a,
               random_binary64(random, a));
        // Carry-edge cases run only when n is a multiple of edge_share. With pairs = 10 and
        // edge_share = 4, that is n = 0, 4 and 8: three cases for each of the last three tallies.
        if (n % edge_share != 0) continue;
        const Pair sum = random_sum_at_carry(random);
        binary(t[16], OnBytes{softx::add}, x87::add, sum.a, sum.b);
        const Pair product = random_product_at_carry(random);
        binary(t[17], OnBytes{softx::mul}, x87::mul, product.a, product.b);
        const PairWithM64 m64_product = random_m64_product_at_carry(random);
        binary(t[18], OnBytesAndM64{softx::mul_m64}, x87::mul_m64, m64_product.a, m64_product.m);
    }
    return t;
}

}  // namespace testing_support

#else

namespace testing_support {

// Without an x87 unit nothing is compared, and callers get no tallies.
std::vector<OperationTally> compare_with_x87(uint64_t, uint64_t) { return {}; }

}  // namespace testing_support

#endif
