/* vorkane: heliocentric positions and velocities of the eight planets, Pluto
   and the Moon from the DE440 ephemeris, in the x87 80-bit extended format,
   bit for bit the results of the vorkane program.

   A handle maps a data file (in the program's layout: 9104-byte records of
   1138 little-endian binary64 values) read-only and holds the polynomial
   values of its last evaluation; dates are evaluated straight from the
   mapped records, with no read and no copy when a date moves to another
   record. Handles are independent: each may be used from its own thread,
   one thread at a time per handle. The file must not be cut short while a
   handle maps it (on Linux a record read past the new end would end the
   process with SIGBUS; Windows refuses the cut): replace it by a new file
   instead, as vorkane-data does.

   Evaluation runs with the x87 set to 64-bit significands, rounding to
   nearest and every exception masked, whatever the caller's settings; the
   caller's control word is restored before returning.

   Where the processor has no x87 unit (64-bit ARM), evaluation runs in a
   software extended format that gives the same bits.

   The functions that take or give `long double` need it to hold every
   value of the x87 80-bit extended format: the format itself, as with GCC
   and Clang on x86-64 Linux and with MinGW-w64 (VORKANE_X87_LONG_DOUBLE
   defined), or binary128, as on 64-bit ARM Linux, whose values are then
   exactly the extended format's (a date with more significant bits is
   rounded to the nearest extended value, ties to even; a state value that
   is an unnormal or a pseudo-NaN arrives as the quiet NaN with the sign
   set). MSVC's `long double` is binary64, and so is the one that Python's
   ctypes assumes on Windows: such callers would pass and receive other bits
   than the library's, so there a call does not compile. */
#ifndef VORKANE_H
#define VORKANE_H

#include <stddef.h>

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

/* What the functions passing long double are declared with: where it is
   not the 80-bit format, a call is an error for GCC and Clang, and the
   functions are not declared for other compilers. */
#if defined(__LDBL_MANT_DIG__) && __LDBL_MANT_DIG__ == 64
#define VORKANE_X87_LONG_DOUBLE 1
#define VORKANE_LONG_DOUBLE_API VORKANE_API
#elif defined(__LDBL_MANT_DIG__) && __LDBL_MANT_DIG__ == 113 && __LDBL_MAX_EXP__ == 16384
#define VORKANE_LONG_DOUBLE_API VORKANE_API
#elif defined(__GNUC__)
#define VORKANE_LONG_DOUBLE_API \
    VORKANE_API __attribute__((unavailable("long double is not the x87 80-bit format here")))
#endif

typedef struct vorkane_ephemeris vorkane_ephemeris;

enum vorkane_status {
    VORKANE_OK = 0,
    VORKANE_DATE_OUT_OF_RANGE,     /* above 2688976.5, below 2287184.5, infinite or NaN */
    VORKANE_RECORD_NOT_BRACKETING, /* the record's start and end dates leave out the date */
    VORKANE_RECORD_MISSING,        /* 2688976.5, whose record (12557) no file holds */
    VORKANE_READ_FAILED,           /* no longer returned: the file is mapped */
    VORKANE_INVALID_ARGUMENT       /* a null handle or state array */
};

/* vorkane_open's own refusals, negative so that they stand apart from the
   errno values it returns otherwise. */
enum vorkane_open_refusal {
    VORKANE_NOT_A_REGULAR_FILE = -1, /* a FIFO, a device or a socket */
    /* A file whose size is not that of 12556 records of 9104 bytes, which
       `vorkane-data convert -o 15502650.440 FILE` may make a data file of: */
    VORKANE_NOT_A_DATA_FILE = -2, /* not known to be the input of one */
    VORKANE_SPK_KERNEL = -3,      /* an SPK kernel (de440.bsp, de440s.bsp) */
    VORKANE_DE_FILE = -4          /* a published DE file, binary or ASCII */
};

/* Opens the data file at `path` for reading (it is never created or
   written, and the open never waits, on a FIFO say) and makes a handle for
   it in *eph. Returns 0; or, with *eph set to NULL, an errno value (EINVAL
   for a null argument, EISDIR for a directory) or a refusal of
   enum vorkane_open_refusal, whose text vorkane_status_text gives. The only
   call that allocates. */
VORKANE_API int vorkane_open(const char* path, vorkane_ephemeris** eph);

/* Unmaps the file and frees the handle; NULL is allowed. A handle closed
   is gone: using or closing it again is the caller's error, which the
   library cannot detect (the memory may already serve something else). */
VORKANE_API void vorkane_close(vorkane_ephemeris* eph);

#ifdef VORKANE_LONG_DOUBLE_API
/* Julian date (TDB) to state[0..65]: six values per body, x y z (au) then
   x' y' z' (au/day), relative to the Sun, for Mercury, Venus, the Earth,
   Mars, Jupiter, Saturn, Uranus, Neptune, Pluto and the Moon; state[60..65]
   (the Sun) are 0.
   Returns VORKANE_OK, or another status with state[] left as it was; every
   call tests that the record brackets the date. A null `eph` or `state`
   gives VORKANE_INVALID_ARGUMENT. */
VORKANE_LONG_DOUBLE_API int vorkane_state(vorkane_ephemeris* eph, long double date,
                                          long double state[66]);
#endif

/* The dates the handle's file holds, for saying which dates it covers when
   one fails: each run of consecutive records that are not all zero is one
   span, from the start of its first record to the end of its last on the
   32-day grid (record n: JD 2287184.5 + 32 (n - 1) to 2287184.5 + 32 n).
   Writes the first `capacity` spans in order, spans[i][0] the start and
   spans[i][1] the end, and returns how many there are, which is more than
   `capacity` when they did not all fit (0 for a file of zeros or a null
   `eph`). Reads the first value of every record, and all of a record of
   zeros. */
VORKANE_API size_t vorkane_spans(vorkane_ephemeris* eph, double (*spans)[2], size_t capacity);

/* The text of a status, or of a refusal of vorkane_open: for the date range,
   the bracket test and a missing record the words the program stops or
   fails with. Never NULL. */
VORKANE_API const char* vorkane_status_text(int status);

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
   dates that succeeded. A null handle, dates or result array refuses every
   date (VORKANE_INVALID_ARGUMENT); so do the two calls below. */
VORKANE_API size_t vorkane_states(vorkane_ephemeris* eph, size_t n, const long double* dates,
                                  long double (*states)[66], int* statuses);

/* vorkane_states for the two-part dates jd1[i] + jd2[i], each slot's value
   as its 10 value bytes. */
VORKANE_API size_t vorkane_states_bytes(vorkane_ephemeris* eph, size_t n, const double* jd1,
                                        const double* jd2, unsigned char (*states)[66][10],
                                        int* statuses);

/* vorkane_states for the two-part dates jd1[i] + jd2[i], each slot's value
   as the pair hi[i][k], lo[i][k] of vorkane_extended_pair. */
VORKANE_API size_t vorkane_states_pairs(vorkane_ephemeris* eph, size_t n, const double* jd1,
                                        const double* jd2, double (*hi)[66], double (*lo)[66],
                                        int* statuses);

/* Splits the extended real held in value[0..9] (the x87 layout above):
   *hi is the nearest binary64 (ties to even; an infinity beyond the largest
   binary64), *lo is the rest, x - hi, rounded to binary64, and 0 where hi is
   not finite. hi + lo is x exactly whenever x is 0 or 2^-1011 <= |x| and hi
   is finite: that holds for every date, coefficient and state value. Only
   below 2^-1011 does the rest need more than binary64's subnormals carry.
   A NaN gives a quiet NaN of the same sign in *hi. */
VORKANE_API void vorkane_extended_pair(const unsigned char value[10], double* hi, double* lo);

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
VORKANE_API int vorkane_date_from_text(const char* text, size_t length, unsigned char date[10],
                                       char* message, size_t message_size);

/* Writes the extended real held in value[0..9] as the program writes it
   into its output file: a field of exactly 25 characters (G25.16: fixed form
   with 16 significant digits from just above 0.1 to just below 1e16,
   exponent form otherwise, "Infinity", "NaN"), then a NUL in field[25]. */
VORKANE_API void vorkane_edit_value(const unsigned char value[10], char field[26]);

#ifdef __cplusplus
}
#endif

#endif
