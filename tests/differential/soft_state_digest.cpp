// A digest of states evaluated in the software extended format, the same on
// every processor when the format gives the same bytes everywhere: DATES
// dates (100000 by default) over the synthetic records of the comparison
// with the x87 unit (and over the records of a data file, when one is
// named), the 66 slots' ten bytes and the flags of each evaluation hashed
// with FNV-1a. With --x87 the evaluation runs on the x87 unit instead: the
// digest the software's must equal. The dates are made in the software
// format, so that they are the same everywhere too.
// usage: soft_state_digest [--x87] [DATES [DATA-FILE]]
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ephemeris/state_evaluation.hpp"
#include "platform/soft_real.hpp"
#include "support/extended_operands.hpp"
#include "support/soft_state_comparison.hpp"

namespace {

using Records = std::vector<std::vector<double>>;

struct Digest {
    uint64_t hash = 0xcbf29ce484222325ULL;
    void add(const void* bytes, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            hash ^= static_cast<const unsigned char*>(bytes)[i];
            hash *= 0x100000001b3ULL;
        }
    }
    void add(const softx::X80& x) {
        unsigned char b[10];
        for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(x.significand >> (8 * i));
        b[8] = static_cast<unsigned char>(x.sign_exponent);
        b[9] = static_cast<unsigned char>(x.sign_exponent >> 8);
        add(b, 10);
    }
};

// A date in record r: its start plus a random part of its span, or a
// sub-interval boundary, computed in the software format.
softx::Real date_in(const std::vector<double>& r, testing_support::Random& random) {
    const softx::Real start = softx::Real::widen(r[1]);
    const softx::Real span = softx::Real::widen(r[2]) - start;
    if (random.below(4) == 0)
        return start + softx::Real::from(static_cast<int32_t>(random.below(9))) * (span / 8.0);
    const softx::Real part(softx::X80{random.next() | (uint64_t{1} << 63),
                                      static_cast<uint16_t>(0x3ffe - random.below(8))});
    return start + span * part;
}

#if defined(__x86_64__) || defined(__i386__)
void evaluate_x87(const std::vector<double>& r, const softx::Real& date, Digest& digest) {
    long double d = 0, s[66], tc[16] = {}, tcp[16] = {};
    std::memcpy(&d, &date.bits().significand, 8);
    std::memcpy(reinterpret_cast<char*>(&d) + 8, &date.bits().sign_exponent, 2);
    uint16_t status;
    asm volatile("fnclex");
    ephemeris::evaluate_state(r.data(), {tc, tcp}, d, 1, s);
    asm volatile("fnstsw %0" : "=a"(status));
    for (const long double& x : s) {
        softx::X80 bits{};
        std::memcpy(&bits.significand, &x, 8);
        std::memcpy(&bits.sign_exponent, reinterpret_cast<const char*>(&x) + 8, 2);
        digest.add(bits);
    }
    const unsigned char flags = status & softx::all_flags;
    digest.add(&flags, 1);
}
#endif

void evaluate_software(const std::vector<double>& r, const softx::Real& date, Digest& digest) {
    softx::Real s[66], tc[16], tcp[16];
    softx::flag_word = 0;
    ephemeris::evaluate_state(r.data(), {tc, tcp}, date, 1, s);
    for (const softx::Real& x : s) digest.add(x.bits());
    const unsigned char flags = static_cast<unsigned char>(softx::flag_word);
    digest.add(&flags, 1);
}

Records file_records(const char* path) {
    Records records;
    FILE* f = std::fopen(path, "rb");
    if (!f) return records;
    std::vector<double> r(1139);
    while (std::fread(&r[1], sizeof(double), 1138, f) == 1138)
        if (r[1] != 0.0) records.push_back(r);
    std::fclose(f);
    return records;
}

}  // namespace

int main(int argc, char** argv) {
    int arg = 1;
    const bool x87 = argc > arg && std::strcmp(argv[arg], "--x87") == 0;
    if (x87) ++arg;
#if !(defined(__x86_64__) || defined(__i386__))
    if (x87) {
        std::fprintf(stderr, "soft_state_digest: no x87 unit here\n");
        return 2;
    }
#endif
    const uint64_t dates = argc > arg ? std::strtoull(argv[arg], nullptr, 10) : 100000;
    Records records = testing_support::synthetic_records(20261213);
    if (argc > arg + 1) {
        const Records more = file_records(argv[arg + 1]);
        if (more.empty()) {
            std::fprintf(stderr, "soft_state_digest: no records in %s\n", argv[arg + 1]);
            return 2;
        }
        records.insert(records.end(), more.begin(), more.end());
    }
    testing_support::Random random(1213);
    Digest digest;
    for (uint64_t n = 0; n < dates; ++n) {
        const std::vector<double>& r = records[random.below(static_cast<uint32_t>(records.size()))];
        const softx::Real date = date_in(r, random);
#if defined(__x86_64__) || defined(__i386__)
        if (x87) {
            evaluate_x87(r, date, digest);
            continue;
        }
#endif
        evaluate_software(r, date, digest);
    }
    std::printf("%016" PRIx64 " over %" PRIu64 " dates on %zu records\n", digest.hash, dates,
                records.size());
    return 0;
}
