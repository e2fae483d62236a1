#include "support/extended_operands.hpp"

#include <cstring>

namespace testing_support {

namespace {

using softx::X80;

constexpr uint64_t integer_bit = uint64_t{1} << 63;
constexpr uint64_t quiet_bit = uint64_t{1} << 62;
constexpr int bias = 16383;

X80 make(bool negative, int biased, uint64_t significand) {
    return {significand, static_cast<uint16_t>((negative ? 0x8000 : 0) | (biased & 0x7fff))};
}

// Significand bits below the integer bit: random, few bits (ties and exact
// results), all ones (carries) or none.
uint64_t fraction(Random& random) {
    switch (random.below(6)) {
    case 0: return 0;
    case 1: return ~integer_bit;
    case 2: return random.next() & ~integer_bit & ~((uint64_t{1} << random.below(64)) - 1);
    case 3: return (uint64_t{1} << random.below(63)) | (uint64_t{1} << random.below(63));
    default: return random.next() & ~integer_bit;
    }
}

int clamp_biased(int e) { return e < 1 ? 1 : e > 0x7ffe ? 0x7ffe : e; }

}  // namespace

X80 random_extended(Random& random) {
    const bool negative = random.below(2) != 0;
    switch (random.below(16)) {
    case 0: return make(negative, 0, 0);
    case 1: return make(negative, 1 + random.below(0x7ffe), integer_bit | fraction(random));
    case 2: return make(negative, 0x7ffe - random.below(80), integer_bit | fraction(random));
    case 3: return make(negative, 1 + random.below(80), integer_bit | fraction(random));
    case 4: return make(negative, 0, (random.next() | 1) >> random.below(64));  // denormal
    case 5: return make(negative, 0, integer_bit | fraction(random));           // pseudo-denormal
    case 6: return make(negative, 1 + random.below(0x7ffe), fraction(random) >> random.below(4));
    case 7: return make(negative, 0x7fff, 0);                                   // pseudo-infinity
    case 8: return make(negative, 0x7fff, (random.next() & ~integer_bit) | 1);  // pseudo-NaN
    case 9: return make(negative, 0x7fff, integer_bit);
    case 10:
        return make(negative, 0x7fff,
                    integer_bit | quiet_bit | (random.next() >> 2 >> random.below(62)));
    case 11:
        return make(negative, 0x7fff,
                    integer_bit | (((random.next() >> 2) | 1) >> random.below(62)));
    case 12: return make(true, 0x7fff, integer_bit | quiet_bit);
    case 13: {  // small integers and simple fractions
        const int whole = static_cast<int>(random.below(64));
        return make(negative, bias + random.below(8) - 2, integer_bit | (uint64_t(whole) << 57));
    }
    case 14: return make(negative, bias - 2 + random.below(70), integer_bit | fraction(random));
    default:
        return make(negative, bias - 40 + random.below(80), integer_bit | (random.next() >> 1));
    }
}

X80 random_partner(Random& random, const X80& first, Pairing pairing) {
    const int e = first.sign_exponent & 0x7fff;
    const bool negative = random.below(2) != 0;
    const uint32_t choice = random.below(8);
    if (choice < 3 || e == 0 || e == 0x7fff) return random_extended(random);
    if (choice == 3) return make(!(first.sign_exponent & 0x8000), e, first.significand);
    const int far = static_cast<int>(random.below(4) == 0 ? random.below(20000) : random.below(71));
    const int near = random.below(2) ? far : -far;
    int partner = e + near;
    if (pairing == Pairing::product || (pairing == Pairing::any && choice == 6)) {
        // The product's exponent near the ends of the range.
        const int target = random.below(2) ? 1 - static_cast<int>(random.below(70))
                                           : 0x7ffe + 1 - static_cast<int>(random.below(3));
        partner = target - (e - bias);
    } else if (pairing == Pairing::quotient || (pairing == Pairing::any && choice == 7)) {
        const int target = random.below(2) ? 1 - static_cast<int>(random.below(70))
                                           : 0x7ffe - static_cast<int>(random.below(3));
        partner = (e - bias) - (target - bias) + bias;
    }
    if (choice == 5) {
        // The same significand with its lowest bits changed: cancellations.
        return make(negative, clamp_biased(partner),
                    first.significand ^ (random.next() >> random.below(64)));
    }
    if (partner < 1) return make(negative, 0, (integer_bit | fraction(random)) >> random.below(64));
    return make(negative, clamp_biased(partner), integer_bit | fraction(random));
}

double random_binary64(Random& random, const X80& first) {
    const uint64_t negative = uint64_t{random.below(2)} << 63;
    uint64_t bits;
    switch (random.below(10)) {
    case 0: bits = 0; break;
    case 1: bits = random.next() >> 12 >> random.below(52); break;                  // denormal
    case 2: bits = 0x7ffULL << 52; break;                                           // infinity
    case 3: bits = (0x7ffULL << 52) | (1ULL << 51) | (random.next() >> 13); break;  // quiet NaN
    case 4: bits = (0x7ffULL << 52) | (((random.next() >> 13) | 1) >> random.below(51)); break;
    case 5: bits = ((1ULL + random.below(0x7fe)) << 52) | (random.next() >> 12); break;
    case 6:
        bits = ((1ULL + random.below(60)) << 52) | (random.next() >> 12 >> random.below(53));
        break;
    default: {
        // Near the first operand's magnitude, where sums round and cancel.
        const int e =
            (first.sign_exponent & 0x7fff) - bias + static_cast<int>(random.below(141)) - 70;
        const int biased = e + 1023 < 1 ? 1 : e + 1023 > 0x7fe ? 0x7fe : e + 1023;
        bits = (uint64_t(biased) << 52) |
               ((first.significand << 1) >> 12 ^ (random.next() >> 12 >> random.below(53)));
        break;
    }
    }
    bits |= negative;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

namespace {

// The biased exponent of a result near the carry: anywhere, at the top of
// the range or at its bottom.
int result_exponent(Random& random) {
    switch (random.below(4)) {
    case 0: return 0x7ffe;
    case 1: return static_cast<int>(random.below(2));  // 0: tiny unless it carries
    default: return 1 + static_cast<int>(random.below(0x7ffe));
    }
}

// b's significand such that a * b lies near 2^127 - 2^62: the product's top
// bit clear, its 64 bits after the shift all ones and the next one set.
uint64_t factor_at_carry(Random& random, uint64_t a) {
    using wide = unsigned __int128;
    const wide edge = (wide{1} << 127) - (wide{1} << 62);
    const wide off = wide{random.next() >> random.below(64)};
    const wide target = random.below(2) ? edge + off : edge - off;
    const wide b = target / a + random.below(2);
    if (b < integer_bit) return integer_bit;
    return b > ~uint64_t{0} ? ~uint64_t{0} : static_cast<uint64_t>(b);
}

}  // namespace

Pair random_sum_at_carry(Random& random) {
    const bool negative = random.below(2) != 0;
    const int e = result_exponent(random);
    const int ea = e < 1 ? 1 : e;
    const uint64_t near = random.next() >> 56 >> random.below(9);  // 0 to 255, often less
    if (random.below(4) == 0) {
        // Just above a power of two, less a smaller value: down a binade, and
        // rounded back up into it.
        const int d = 60 + static_cast<int>(random.below(8));
        return {make(negative, ea, integer_bit | near),
                make(!negative, ea - d < 1 ? 1 : ea - d, integer_bit | (random.next() >> 1))};
    }
    // All ones but for a few units, plus about as many units of the last place.
    const int d = 57 + static_cast<int>(random.below(10));
    return {make(negative, ea, ~near),
            make(negative, ea - d < 1 ? 1 : ea - d, integer_bit | (random.next() >> 1))};
}

Pair random_product_at_carry(Random& random) {
    const bool negative = random.below(2) != 0;
    const uint64_t a = integer_bit | fraction(random);
    const uint64_t b = factor_at_carry(random, a);
    // Biased exponents adding up to the result's plus the bias.
    const int sum = result_exponent(random) + bias;
    const int low = sum - 0x7ffe < 1 ? 1 : sum - 0x7ffe;
    const int high = sum - 1 > 0x7ffe ? 0x7ffe : sum - 1;
    const int ea = low + static_cast<int>(random.below(static_cast<uint32_t>(high - low + 1)));
    return {make(negative, ea, a), make(random.below(2) != 0, sum - ea, b)};
}

PairWithM64 random_m64_product_at_carry(Random& random) {
    const uint64_t b = integer_bit | (fraction(random) & ~uint64_t{0x7ff});
    const uint64_t a = factor_at_carry(random, b);
    // The binary64 operand's exponent within its normal range.
    const int sum = result_exponent(random) + bias;
    int eb = bias - 1022 + static_cast<int>(random.below(2046));
    if (sum - eb > 0x7ffe) eb = sum - 0x7ffe;
    if (sum - eb < 1) eb = sum - 1;
    const uint64_t bits = (uint64_t{random.below(2)} << 63) |
                          (static_cast<uint64_t>(eb - bias + 1023) << 52) | ((b << 1) >> 12);
    double m;
    std::memcpy(&m, &bits, sizeof m);
    return {make(random.below(2) != 0, sum - eb, a), m};
}

X80 random_for_truncation(Random& random) {
    if (random.below(3) == 0) return random_extended(random);
    const bool negative = random.below(2) != 0;
    // 2^-3 to 2^33, often at 2^31 exactly or with few fraction bits.
    const int e = bias - 3 + static_cast<int>(random.below(37));
    uint64_t s = integer_bit | fraction(random);
    if (random.below(4) == 0)
        s = integer_bit | (random.below(2) ? 0 : (random.next() & 0xffffffff));
    return make(negative, e, s);
}

}  // namespace testing_support
