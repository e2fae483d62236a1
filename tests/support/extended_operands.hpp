// Random operands of the extended format over every class of encoding, for
// comparing the software extended format with the x87 unit: zeros, normals
// anywhere and at both ends of the range, denormals and pseudo-denormals,
// unnormals, pseudo-infinities, pseudo-NaNs, infinities, quiet and
// signalling NaNs, the real indefinite, small integers and values near the
// 32-bit limits. The second operand of a pair is often made from the first:
// its negation, an exponent 0 to 70 (or far more) away, or one that puts a
// product or quotient near overflow, near underflow or at a tie.
#pragma once

#include <cstdint>

#include "platform/soft_extended.hpp"

namespace testing_support {

// splitmix64: a fixed sequence from a seed, the same everywhere.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // 0 to n - 1.
    uint32_t below(uint32_t n) { return static_cast<uint32_t>((next() >> 32) * n >> 32); }

private:
    uint64_t state_;
};

// What the second operand of a pair is made for.
enum class Pairing { any, sum, product, quotient };

// One operand of any class.
softx::X80 random_extended(Random& random);
// A second operand for `first`, made for the operation of `pairing`.
softx::X80 random_partner(Random& random, const softx::X80& first, Pairing pairing);
// A binary64 operand of any class, often near `first` in magnitude.
double random_binary64(Random& random, const softx::X80& first);
// Pairs of normal operands whose exact sum or product lies near where
// rounding carries into the next binade (a significand of all ones and
// more): with the result's exponent anywhere, at the top of the range (the
// carry overflows) or at its bottom (the carry makes the smallest normal,
// its absence a tiny result).
struct Pair {
    softx::X80 a, b;
};
Pair random_sum_at_carry(Random& random);
Pair random_product_at_carry(Random& random);
// The same for a product with a binary64 operand.
struct PairWithM64 {
    softx::X80 a;
    double m;
};
PairWithM64 random_m64_product_at_carry(Random& random);

// A value near the 32-bit integer range (or any other class).
softx::X80 random_for_truncation(Random& random);

}  // namespace testing_support
