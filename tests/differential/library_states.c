/* The library through its C interface alone, for comparing one processor's
   build with another's: states of many two-part dates by vorkane_states_bytes,
   their statuses and bytes folded into one digest, printed; and for every
   date, the values vorkane_state gives equal to the values of those bytes,
   decoded here with the C library's ldexpl (on 64-bit ARM, long double is
   binary128 and the library converts). Exit status 1 on any difference.

     library_states DATA-FILE COUNT */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "vorkane.h"

static uint64_t fold(uint64_t digest, const unsigned char* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) digest = (digest ^ bytes[i]) * 0x100000001b3ULL; /* FNV-1a */
    return digest;
}

/* The value of ten bytes of the extended format (finite or infinite; NaNs
   compare by class only). */
static long double decoded(const unsigned char bytes[10], int* nan) {
    uint64_t significand = 0;
    for (int i = 7; i >= 0; --i) significand = significand << 8 | bytes[i];
    const int sign_exponent = bytes[8] | bytes[9] << 8;
    const int exponent = sign_exponent & 0x7fff;
    const long double sign = (sign_exponent & 0x8000) != 0 ? -1.0L : 1.0L;
    *nan = 0;
    if (exponent == 0x7fff) {
        if (significand << 1 == 0) return sign * INFINITY;
        *nan = 1;
        return NAN;
    }
    return sign * ldexpl((long double)significand, (exponent == 0 ? 1 : exponent) - 16383 - 63);
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: library_states DATA-FILE COUNT\n");
        return 2;
    }
    vorkane_ephemeris* eph = NULL;
    if (vorkane_open(argv[1], &eph) != 0) {
        fprintf(stderr, "library_states: cannot open %s\n", argv[1]);
        return 2;
    }
    const long count = atol(argv[2]);
    uint64_t digest = 0xcbf29ce484222325ULL;
    long good = 0, differing = 0;
    for (long i = 0; i < count; ++i) {
        /* Both excerpt spans and the days around them, at odd fractions. */
        const double jd1 = (i % 2 == 0 ? 2451500.5 : 2454092.5) + (double)(i % 200);
        const double jd2 = (double)(i * 7919 % 100000) / 100000.0 - 0.125;
        unsigned char bytes[66][10];
        int status = -1;
        vorkane_states_bytes(eph, 1, &jd1, &jd2, &bytes, &status);
        digest = fold(digest, (const unsigned char*)&status, sizeof status);
        if (status != VORKANE_OK) continue;
        digest = fold(digest, &bytes[0][0], sizeof bytes);
        ++good;
        long double state[66];
        if (vorkane_state(eph, (long double)jd1 + (long double)jd2, state) != VORKANE_OK) {
            ++differing;
            continue;
        }
        for (int k = 0; k < 66; ++k) {
            int nan = 0;
            const long double value = decoded(bytes[k], &nan);
            if (nan ? !isnan(state[k])
                    : (state[k] != value || signbit(state[k]) != signbit(value))) {
                ++differing;
                break;
            }
        }
    }
    vorkane_close(eph);
    printf("%ld dates, %ld states, digest %016llx\n", count, good, (unsigned long long)digest);
    if (differing != 0) printf("%ld states of vorkane_state differ from the bytes\n", differing);
    return differing == 0 ? 0 : 1;
}
