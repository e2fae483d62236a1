// The DAF layout: record 1 holds the identification word (8 characters),
// ND and NI (int32), the internal file name (60 characters), FWARD, BWARD
// and FREE (int32), the binary format word ("LTL-IEEE" or "BIG-IEEE") and,
// at byte 699, the FTP validation string. A summary record holds NEXT, PREV
// and NSUM as doubles, then NSUM summaries of ND doubles and NI int32
// packed into ND + (NI + 1) / 2 doubles; the record after it holds their
// names, 8 x that many characters each.
#include "vorkane-data/daf_file.hpp"

#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "vorkane-data/data_error.hpp"

namespace vkdata {

namespace {

// DAF records are 1024 bytes, so 128 eight-byte words; record n, counted from 1, starts at byte (n
// - 1) * 1024.
constexpr int64_t record_size = 1024;
constexpr int64_t words_per_record = record_size / 8;
constexpr size_t ftp_at = 699;
constexpr char ftp_string[] = "FTPSTR:\r:\n:\r\n:\r\x00:\x81:\x10\xce:ENDFTP";
// sizeof counts the whole array, including any zero byte written inside the literal, and the - 1
// drops only the terminator; strlen would stop at the first zero byte and give a shorter count.
constexpr size_t ftp_bytes = sizeof ftp_string - 1;

// Every structural fault becomes a DataError naming the path; [[noreturn]] lets callers branch to
// it with no return after.
[[noreturn]] void bad(const std::string& path, const std::string& why) {
    throw DataError(path + ": not a sound DAF file: " + why);
}

// Reverses the bytes when the file's order differs from this machine's. For example, the int32
// bytes 02 00 00 00 read as 2 unswapped and as 33554432 swapped.
template <typename T>
T load(const std::string& bytes, size_t at, bool swap) {
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, bytes.data() + at, sizeof raw);
    if (swap) {
        for (size_t i = 0; i < sizeof raw / 2; ++i) std::swap(raw[i], raw[sizeof raw - 1 - i]);
    }
    T value;
    std::memcpy(&value, raw, sizeof value);
    return value;
}

// Strips trailing spaces and null bytes, and a text made only of them becomes empty. The
// two-character constructor is needed because a plain literal would end at the null.
std::string trimmed(std::string text) {
    const size_t end = text.find_last_not_of(std::string(" \0", 2));
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

// A record number held in a double: a whole number within the file.
int64_t record_number(double value, int64_t records) {
    // The negated range test also rejects NaN, since every comparison with NaN is false. For
    // example, 3.5 and -1 give -1, and 0 gives 0, which ends the summary chain.
    if (!(value >= 0 && value <= static_cast<double>(records)) || value != std::floor(value))
        return -1;
    return static_cast<int64_t>(value);
}

}  // namespace

// rfind with position 0 only matches at the start, so it acts as a prefix test.
bool looks_like_daf(const std::string& head) {
    return head.rfind("DAF/", 0) == 0 || head.rfind("NAIF/DAF", 0) == 0;
}

// in_ is declared right after path_, so the file is open before read_file_record runs in the body.
DafFile::DafFile(const std::string& path) : path_(path), in_(path) { read_file_record(); }

void DafFile::read_file_record() {
    const std::string record = in_.read_at(0, record_size);
    if (record.size() < static_cast<size_t>(record_size))
        bad(path_, "shorter than its file record");
    id_word_ = record.substr(0, 8);
    if (!looks_like_daf(id_word_)) bad(path_, "identification word '" + trimmed(id_word_) + "'");
    // Bytes 88 to 95 hold the binary format word.
    const std::string format = record.substr(88, 8);
    if (format == "BIG-IEEE") big_endian_ = true;
    else if (format == "LTL-IEEE") big_endian_ = false;
    else if (format.find_first_not_of(std::string(" \0", 2)) == std::string::npos) {
        // Older files leave the word blank: ND, 2 for a kernel, tells.
        const bool swapped =
            load<int32_t>(record, 8, false) != 2 && load<int32_t>(record, 8, true) == 2;
        // For example, on a little-endian host ND bytes 00 00 00 02 give 33554432 unswapped and 2
        // swapped, so swapped is true and true != false marks the file big-endian.
        big_endian_ = swapped != (std::endian::native == std::endian::big);
    } else {
        bad(path_, "binary format '" + trimmed(format) + "', neither LTL-IEEE nor BIG-IEEE");
    }
    // swap is true exactly when the file's order differs from this machine's; every multi-byte
    // field read after this goes through it.
    const bool swap = big_endian_ != (std::endian::native == std::endian::big);
    // The full string is compared only when its first seven bytes are present, so files with other
    // bytes at 699 pass. A present but altered string is refused.
    if (record.compare(ftp_at, 7, "FTPSTR:") == 0 &&
        record.compare(ftp_at, ftp_bytes, ftp_string, ftp_bytes) != 0) {
        bad(path_, "the FTP validation string is damaged (copied as text?)");
    }
    nd_ = load<int32_t>(record, 8, swap);
    ni_ = load<int32_t>(record, 12, swap);
    // A summary and its three control words fit in one record.
    if (nd_ < 0 || ni_ < 2 || nd_ > 124 || ni_ > 248 || nd_ + (ni_ + 1) / 2 > 124) {
        // For example, a kernel's ND 2 and NI 6 pack into 2 + 3 = 5 words. The limit of 124 keeps
        // NEXT, PREV and NSUM plus one summary within a record's 128 words.
        bad(path_, "ND " + std::to_string(nd_) + " and NI " + std::to_string(ni_));
    }
    internal_name_ = trimmed(record.substr(16, 60));
    // FWARD, at byte 76, is the number of the first summary record.
    read_summary_records(load<int32_t>(record, 76, swap));
}

void DafFile::read_summary_records(int32_t first) {
    const bool swap = big_endian_ != (std::endian::native == std::endian::big);
    // Only whole records count, so a partial record at the end is never addressed.
    const int64_t records = in_.size() / record_size;
    const size_t nd = static_cast<size_t>(nd_), ni = static_cast<size_t>(ni_);
    const size_t summary_words = nd + (ni + 1) / 2;
    // 125 words remain after the three control words. With 5-word summaries, that gives 25 per
    // record.
    const int64_t capacity = (words_per_record - 3) / static_cast<int64_t>(summary_words);
    int64_t next = first;
    for (int64_t seen = 0; next != 0; ++seen) {
        // Record 1 is the file record, and the names record after a summary record must also lie
        // in the file.
        if (next < 2 || next + 1 > records)
            bad(path_, "summary record " + std::to_string(next) + " outside the file");
        // A chain that visits more records than the file holds must revisit one.
        if (seen >= records) bad(path_, "the summary records form a loop");
        const std::string summary = in_.read_at((next - 1) * record_size, record_size);
        const std::string names = in_.read_at(next * record_size, record_size);
        const double nsum = load<double>(summary, 16, swap);
        // NSUM, held as a double, must be a whole number within capacity; the negated test also
        // rejects NaN.
        if (!(nsum >= 0 && nsum <= static_cast<double>(capacity)) || nsum != std::floor(nsum)) {
            bad(path_, "summary record " + std::to_string(next) + " claims " +
                           std::to_string(nsum) + " summaries");
        }
        for (size_t s = 0; s < static_cast<size_t>(nsum); ++s) {
            // Summary s begins after the control words at word 3 + s * summary_words. Its integers
            // follow the ND doubles, packed two per word.
            const size_t at = (3 + s * summary_words) * 8;
            DafSummary entry;
            for (size_t d = 0; d < nd; ++d)
                entry.doubles.push_back(load<double>(summary, at + 8 * d, swap));
            for (size_t i = 0; i < ni; ++i) {
                entry.integers.push_back(load<int32_t>(summary, at + 8 * nd + 4 * i, swap));
            }
            // Each name takes as many bytes as a summary, at the same offset in the names record;
            // for ND 2 and NI 6 that is 40 characters.
            entry.name = trimmed(names.substr(s * summary_words * 8, summary_words * 8));
            summaries_.push_back(std::move(entry));
        }
        // Only NEXT, at word 0, is followed; PREV is never read. A NEXT of 0 ends the loop.
        const int64_t following = record_number(load<double>(summary, 0, swap), records);
        if (following < 0)
            bad(path_, "summary record " + std::to_string(next) + " links to no record");
        next = following;
    }
}

void DafFile::read_words(int64_t address, int64_t count, double* into) const {
    // The test is written so that address + count is never formed. With words() 1000 and address
    // 998, count 3 gives 997 > 997, which is false, so the read goes ahead; count 4 gives 997 >
    // 996 and is refused.
    if (address < 1 || count < 0 || address - 1 > words() - count) {
        throw DataError(path_ + ": words " + std::to_string(address) + " to " +
                        std::to_string(address + count - 1) + " lie outside the file");
    }
    const int64_t bytes = count * 8;
    if (in_.read_at((address - 1) * 8, into, bytes) != bytes) {
        throw DataError(path_ + ": the file shrank while it was read");
    }
    if (big_endian_ == (std::endian::native == std::endian::big)) return;
    unsigned char* raw = reinterpret_cast<unsigned char*>(into);
    for (int64_t w = 0; w < count; ++w) {
        // Reverses each 8-byte word in place, swapping bytes i and 7 - i.
        for (int i = 0; i < 4; ++i) std::swap(raw[8 * w + i], raw[8 * w + 7 - i]);
    }
}

}  // namespace vkdata
