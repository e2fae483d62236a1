/* vorkane: heliocentric positions and velocities of the eight planets, Pluto
   and the Moon from the DE440 ephemeris, in the x87 80-bit extended format,
   bit for bit the results of the vorkane program.

   A handle holds an open data file (in the program's layout: 9104-byte
   records of 1138 little-endian binary64 values), the record last read and
   the polynomial values of the last evaluation. Handles are independent: each
   may be used from its own thread, one thread at a time per handle.

   Evaluation runs with the x87 set to 64-bit significands, rounding to
   nearest and every exception masked, whatever the caller's settings; the
   caller's control word is restored before returning. */
#ifndef VORKANE_H
#define VORKANE_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32) && defined(VORKANE_BUILDING_DLL)
#define VORKANE_API __declspec(dllexport)
#elif defined(__GNUC__) && !defined(_WIN32)
#define VORKANE_API __attribute__((visibility("default")))
#else
#define VORKANE_API
#endif

typedef struct vorkane_ephemeris vorkane_ephemeris;

enum vorkane_status {
    VORKANE_OK = 0,
    VORKANE_DATE_OUT_OF_RANGE,     /* above 2688976.5, below 2287184.5, infinite or NaN */
    VORKANE_RECORD_NOT_BRACKETING, /* the record's start and end dates leave out the date */
    VORKANE_RECORD_MISSING,        /* the file does not wholly hold the record */
    VORKANE_READ_FAILED            /* the read failed; errno tells why */
};

/* Opens the data file at `path` for reading (it is never created or
   written) and makes a handle for it in *eph. Returns 0, or an errno value
   with *eph set to NULL. The only call that allocates. */
VORKANE_API int vorkane_open(const char *path, vorkane_ephemeris **eph);

/* Closes the file and frees the handle; NULL is allowed. */
VORKANE_API void vorkane_close(vorkane_ephemeris *eph);

/* Julian date (TDB) to state[0..65]: six values per body, x y z (au) then
   x' y' z' (au/day), relative to the Sun, for Mercury, Venus, the Earth,
   Mars, Jupiter, Saturn, Uranus, Neptune, Pluto and the Moon; state[60..65]
   (the Sun) are 0. Reads the file only when the date leaves the record held.
   Returns VORKANE_OK, or another status with state[] left as it was. */
VORKANE_API int vorkane_state(vorkane_ephemeris *eph, long double date, long double state[66]);

/* The text of a status: for the date range, the bracket test and a missing
   record the words the program stops or fails with. Never NULL. */
VORKANE_API const char *vorkane_status_text(int status);

/* ---- Many dates, two-part dates, results without long double ------------

   For callers whose long double is not the 80-bit format (MSVC, ctypes on
   Windows, Rust, Java, Go, 64-bit ARM) every bit still crosses the interface:

   - a two-part date is jd1 + jd2 (binary64 each), added once in the
     extended format, rounded to nearest. Every extended real in the range of
     dates is the exact sum of two binary64 values (its nearest binary64 and
     the rest, as vorkane_extended_pair splits it), so no date is out of
     reach; jd2 may be NULL, meaning 0 for every date;
   - a slot's value is either its 10 value bytes, little-endian in the x87
     layout (the 64-bit significand with its integer bit, then the sign bit
     and the 15-bit biased exponent), or the pair of vorkane_extended_pair.

   All of them give exactly the bits of vorkane_state for the same date. */

#include <stddef.h>

/* Each dates[i] (i < n) as vorkane_state does it, into states[i], and its
   status into statuses[i] (statuses may be NULL). A date that fails leaves
   states[i] as it was and the dates after it go on. Returns the number of
   dates that succeeded. */
VORKANE_API size_t vorkane_states(vorkane_ephemeris *eph, size_t n, const long double *dates,
                                  long double (*states)[66], int *statuses);

/* vorkane_states for the two-part dates jd1[i] + jd2[i], each slot's value
   as its 10 value bytes. */
VORKANE_API size_t vorkane_states_bytes(vorkane_ephemeris *eph, size_t n, const double *jd1,
                                        const double *jd2, unsigned char (*states)[66][10],
                                        int *statuses);

/* vorkane_states for the two-part dates jd1[i] + jd2[i], each slot's value
   as the pair hi[i][k], lo[i][k] of vorkane_extended_pair. */
VORKANE_API size_t vorkane_states_pairs(vorkane_ephemeris *eph, size_t n, const double *jd1,
                                        const double *jd2, double (*hi)[66], double (*lo)[66],
                                        int *statuses);

/* Splits the extended real held in value[0..9] (the x87 layout above):
   *hi is the nearest binary64 (ties to even; an infinity beyond the largest
   binary64), *lo is the rest, x - hi, rounded to binary64, and 0 where hi is
   not finite. hi + lo is x exactly whenever x is 0 or 2^-1011 <= |x| and hi
   is finite: that holds for every date, coefficient and state value. Only
   below 2^-1011 does the rest need more than binary64's subnormals carry.
   A NaN gives a quiet NaN of the same sign in *hi. */
VORKANE_API void vorkane_extended_pair(const unsigned char value[10], double *hi, double *lo);

/* Reads a Julian date from decimal text as the program reads it from its
   input file: text[0..length-1] is the file's content, its first free-form
   item the date, converted from every digit to the nearest extended real
   (ties to even), so "2451545.123456789012345" keeps all its digits. As in
   the input file, a comma, blank, slash or line end ends the number and what
   follows on its line is ignored; exponents (E, D, Q), repeat counts,
   Infinity and NaN are read too. Returns 0 with the date's 10 bytes in
   date[]; or -1 with date[] left as it was and the reason, the program's own
   message (such as "Bad real number in item 1 of list input" or "End of
   file"), or "No date in the text" for a null value, in message[] (cut to
   message_size - 1 bytes and ended by a NUL; message may be NULL when
   message_size is 0). Safe from any thread: conversions run one at a time. */
/* Writes the extended real held in value[0..9] as the program writes it
   into its output file: a field of exactly 25 characters (G25.16: fixed form
   with 16 significant digits from just above 0.1 to just below 1e16,
   exponent form otherwise, "Infinity", "NaN"), then a NUL in field[25]. */
VORKANE_API void vorkane_edit_value(const unsigned char value[10], char field[26]);

VORKANE_API int vorkane_date_from_text(const char *text, size_t length, unsigned char date[10],
                                       char *message, size_t message_size);

#ifdef __cplusplus
}
#endif

#endif
