// Buffered line reading with a length limit.
#include "vorkane-data/text_lines.hpp"

#include <cstdio>

#include "vorkane-data/data_error.hpp"

namespace vkdata {

namespace {

// Each fill asks for up to 1 MiB, so a chunk usually holds many lines.
constexpr int64_t chunk_bytes = 1 << 20;

}  // namespace

// A DE text file holds printable characters, blanks and tabs only: a NUL or
// another control byte means a damaged file, named as such rather than read
// as a number that is not one.
void TextLines::refuse_binary_bytes(const std::string& line, long number) const {
    // Only the tab and printable ASCII pass; next strips just a final CR beforehand, so a CR
    // inside a line is refused here.
    for (unsigned char c : line) {
        if (c == '\t' || (c >= 0x20 && c <= 0x7e)) continue;
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02x", c);
        throw DataError(path_ + ": line " + std::to_string(number) + ": byte " + hex +
                        " is not text (a DE ASCII file holds text only)");
    }
}

TextLines::TextLines(const InputFile& in, const std::string& path, size_t max_line)
    : in_(in), path_(path), max_line_(max_line) {}

bool TextLines::fill() {
    // Consumed bytes are dropped before appending, so chunk_ keeps only the unread tail and
    // offset_ stays the file offset of chunk_'s end.
    chunk_.erase(0, at_);
    at_ = 0;
    const std::string more = in_.read_at(offset_, chunk_bytes);
    offset_ += static_cast<int64_t>(more.size());
    chunk_ += more;
    return !more.empty();
}

bool TextLines::next(std::string& line) {
    size_t end;
    // Reads on until a line end appears after at_, the unread tail alone exceeds the limit, or the
    // file gives no more bytes.
    while ((end = chunk_.find('\n', at_)) == std::string::npos) {
        if (chunk_.size() - at_ > max_line_) break;
        if (!fill()) break;
    }
    if (end == std::string::npos) {
        if (chunk_.size() - at_ > max_line_) {
            throw DataError(path_ + ": line " + std::to_string(line_number_ + 1) +
                            " is longer than " + std::to_string(max_line_) + " bytes");
        }
        // Nothing unread at end of file: no line remains.
        if (at_ == chunk_.size()) return false;
        end = chunk_.size();  // last line without a line end
    }
    // A line end can still lie past the limit, e.g. found at 5000 bytes with a 4096 limit.
    if (end - at_ > max_line_) {
        throw DataError(path_ + ": line " + std::to_string(line_number_ + 1) + " is longer than " +
                        std::to_string(max_line_) + " bytes");
    }
    line.assign(chunk_, at_, end - at_);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    refuse_binary_bytes(line, line_number_ + 1);
    // For a last line without a line end at_ stays at chunk_'s end, so the next call returns
    // false.
    at_ = end < chunk_.size() ? end + 1 : end;
    ++line_number_;
    return true;
}

double TextLines::fraction() const {
    if (in_.size() == 0) return 1.0;
    // Bytes handed out so far: e.g. offset_ 1048576, chunk_ 1048576 bytes, at_ 1000 gives 1000.
    const int64_t consumed = offset_ - static_cast<int64_t>(chunk_.size() - at_);
    return static_cast<double>(consumed) / static_cast<double>(in_.size());
}

std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> words;
    size_t at = 0;
    while (true) {
        // CR counts as a separator too, so a stray CR never ends up in a word.
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string::npos) break;
        const size_t end = line.find_first_of(" \t\r", at);
        words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    return words;
}

}  // namespace vkdata
