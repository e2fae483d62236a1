// The plain-number reading of a record against the full free-form scanner:
// whatever it accepts must give the scanner's bits, with the record ended by
// a line feed or by the end of the file; what it refuses is every form the
// scanner reads otherwise or reports as an error.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "support/scan_text.hpp"
#include "textio/plain_number.hpp"

namespace {

using testing_support::scan_text;

// Compares both stored fields rather than the long double values, so +0 and -0 count as different,
// and so does any difference in the significand bits.
bool same_bits(const vkrt::ExtendedBits& a, const vkrt::ExtendedBits& b) {
    return a.significand == b.significand && a.sign_exponent == b.sign_exponent;
}

// Plain numbers take the scanner's value whatever ends their record.
void expect_scanners_value(const std::string& record) {
    vkrt::ExtendedBits plain{};
    // ASSERT_TRUE returns from this helper only, not from the calling test; the random test checks
    // HasFatalFailure for that reason.
    ASSERT_TRUE(vkrt::scan_plain_number(record.data(), record.size(), plain)) << record;
    // The same record is scanned twice by the full scanner: once ended by a line feed and once at
    // the end of the file. The plain bits must match both.
    for (const std::string& text : {record + "\n", record}) {
        const auto full = scan_text(text);
        // The full scanner must read a value; otherwise comparing bits would mean nothing.
        ASSERT_EQ(full.result.outcome, vkrt::ListScanOutcome::value) << text;
        EXPECT_TRUE(same_bits(plain, full.result.value))
            << '"' << record << "\": " << std::hex << plain.sign_exponent << ' '
            << plain.significand << " against " << full.result.value.sign_exponent << ' '
            << full.result.value.significand;
    }
}

// The accepted forms cover the exponent letters e, d and q in either case, signs, blanks, tabs and
// carriage returns around the number, and leading and trailing zeros. They also reach the edges of
// the plain form. For example, "1234567890123456789" has 19 digits and is accepted, and so are
// "1e27" and "1e-26"; the refused list holds the 20-digit and 1e28 and 1e-27 cases.
TEST(PlainNumber, GivesTheScannersBitsForPlainRecords) {
    for (const char* record : {"2451545.0",
                               "2451545",
                               "+2451545.",
                               "2.451545E6",
                               "2451545d0",
                               "2.451545q+6",
                               "2451545.1",
                               "0.1",
                               "1.5E3",
                               "15E+2",
                               "-2.5D-1",
                               "-0.0",
                               "-0",
                               "0",
                               "+.0e9999",
                               "   2451545.5  \t \r",
                               "\r2451545.5\r",
                               "2451536.5003200001",
                               "2451545.00000000000000",
                               "0000000000000000000000001.5",
                               "0.00000000012345678901234567",
                               "1234567890123456789",
                               "9999999999999999999e-26",
                               "1e27",
                               "1e-26",
                               "00.5e+0003"})
        expect_scanners_value(record);
}

// Refused here are separators, repeat counts with an asterisk, special values, dates, quotes,
// vertical tab and form feed, and signs inside the number. Also refused are records past the
// limits the accepted list reaches: 20 digits, 1e28, 1e-27, and a five-digit exponent, even
// "00001".
TEST(PlainNumber, LeavesEveryOtherRecordToTheScanner) {
    for (const char* record : {"",
                               " \t\r",
                               ".",
                               "-",
                               "+.",
                               "e5",
                               "1e",
                               "1e+",
                               "1e-x",
                               "1.2.3",
                               "1+5",
                               "1-5",
                               "3*5",
                               "1*",
                               "1,",
                               "1;",
                               "1/",
                               "1 2",
                               "1 ,",
                               "1\t/",
                               "1x",
                               "inf",
                               "nan",
                               "-Infinity",
                               "2000-01-01",
                               "2000-01-01T12:00",
                               "12345678901234567891",
                               "1.2345678901234567891",
                               "1e28",
                               "1e-27",
                               "1e10000",
                               "1.5e00001",
                               "1\v",
                               "1\f",
                               "'1'",
                               "0.0000000000000000000000000012345678901234567"}) {
        vkrt::ExtendedBits plain{};
        // The length comes from strlen, so the terminating null is never part of the record.
        EXPECT_FALSE(vkrt::scan_plain_number(record, std::strlen(record), plain)) << record;
    }
    // A null byte inside the given length must also be refused. The string is built with an
    // explicit length because a literal would stop at the null.
    const std::string with_null("1\0", 2);
    vkrt::ExtendedBits plain{};
    EXPECT_FALSE(vkrt::scan_plain_number(with_null.data(), with_null.size(), plain));
}

// Random records of the plain form: digits with leading and trailing zeros,
// a full stop anywhere, exponents of every letter and sign, blanks around.
TEST(PlainNumber, RandomPlainRecordsGiveTheScannersBits) {
    // A fixed seed makes any failing record come back on every run.
    std::mt19937_64 random(20261213);
    // pick(n) gives a value from 0 to n - 1.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<uint64_t>(n)); };
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string record(static_cast<size_t>(pick(3)), ' ');
        if (pick(4) == 0) record += "\t\r"[pick(2)];
        if (pick(3) == 0) record += "+-"[pick(2)];
        // A quarter of the records get up to 29 leading zeros. These pad the digit count without
        // adding significant digits.
        const int zeros = pick(4) == 0 ? pick(30) : 0;
        // With 1 to 22 digits, some records pass the digit limit and are then refused and skipped.
        const int digits = 1 + pick(22);
        // The point can go anywhere from before the first character to after the last significant
        // digit. For example, with 3 digits and no zeros, pick(5) - 1 gives -1 to 3, and 3 puts
        // the stop after the last digit, as in "245.".
        const int point = pick(digits + zeros + 2) - 1;  // -1: no full stop
        std::string mantissa(static_cast<size_t>(zeros), '0');
        for (int k = 0; k < digits; ++k) mantissa += static_cast<char>('0' + pick(10));
        // The trailing zeros are appended before the full stop is inserted, so the stop may fall
        // before them.
        if (pick(3) == 0) mantissa.append(static_cast<size_t>(pick(8)), '0');
        if (point >= 0) mantissa.insert(static_cast<size_t>(point), 1, '.');
        record += mantissa;
        if (pick(2) == 0) {
            record += "eEdDqQ"[pick(6)];
            if (pick(2) == 0) record += "+-"[pick(2)];
            record += std::to_string(pick(40));
        }
        // The trailing blanks repeat a single character chosen from blank, tab and carriage
        // return.
        record.append(static_cast<size_t>(pick(3)), " \t\r"[pick(3)]);
        vkrt::ExtendedBits plain{};
        if (!vkrt::scan_plain_number(record.data(), record.size(), plain)) continue;
        ++accepted;
        expect_scanners_value(record);
        // Stops the whole test at the first fatal failure, which the helper's ASSERT cannot do on
        // its own.
        if (HasFatalFailure()) return;
    }
    // Keeps the generator from drifting into forms that are mostly refused and therefore never
    // compared.
    EXPECT_GT(accepted, 10000);  // the plain form is the common one
}

}  // namespace
