// The batch input in a fixed buffer, handed out a line at a time.
#include "input_lines.hpp"

#include <cerrno>
#include <cstring>

namespace batch {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// before_read_ runs before every read. A count of 0 or less ends the input for good through
// at_end_; a negative count records errno, or EIO when errno is 0.
bool InputLines::refill() {
    if (at_end_) return false;
    before_read_.call(before_read_.context);
    const int64_t count = reader_.read(reader_.context, buffer_, buffer_size);
    if (count <= 0) {
        at_end_ = true;
        if (count < 0) error_ = errno != 0 ? errno : EIO;
        return false;
    }
    next_ = 0;
    end_ = static_cast<size_t>(count);
    bytes_read_ += static_cast<uint64_t>(count);
    return true;
}

// Reads only when the buffer is empty and input remains; true unless a read error has been
// recorded.
bool InputLines::prime() {
    if (next_ < end_ || at_end_) return error_ == 0;
    refill();
    return error_ == 0;
}

bool InputLines::next_line() {
    // A line the caller left unfinished is passed over first, so each line starts at its first
    // byte.
    if (!line_done_) skip_rest();
    if (next_ == end_ && !refill()) return false;
    line_done_ = false;
    taken_ = false;
    blank_ = true;
    return true;
}

// The current line's bytes, its line feed included, then -1; the input's end also ends the line.
int InputLines::take() {
    if (line_done_) return -1;
    taken_ = true;
    if (next_ == end_ && !refill()) {
        line_done_ = true;
        return -1;
    }
    const char c = buffer_[next_++];
    if (!is_blank(c)) blank_ = false;
    if (c == '\n') line_done_ = true;
    return static_cast<unsigned char>(c);
}

// Only for a line not yet taken from whose line feed lies within the buffer; the length leaves out
// the feed. A line crossing the buffer's end gives false, and the caller reads it byte by byte.
bool InputLines::buffered_line(const char*& text, size_t& length) const {
    if (line_done_ || taken_) return false;
    const char* from = buffer_ + next_;
    const void* feed = std::memchr(from, '\n', end_ - next_);
    if (feed == nullptr) return false;
    text = from;
    length = static_cast<size_t>(static_cast<const char*>(feed) - from);
    return true;
}

// Only between lines: appends up to `most` whole buffered lines, feeds included, and returns their
// count; a partial line at the buffer's end stays for later.
size_t InputLines::take_lines(std::string& into, size_t most) {
    if (!line_done_) return 0;
    size_t stop = next_;
    size_t count = 0;
    for (; count < most; ++count) {
        const void* feed = std::memchr(buffer_ + stop, '\n', end_ - stop);
        if (feed == nullptr) break;
        stop = static_cast<size_t>(static_cast<const char*>(feed) - buffer_) + 1;
    }
    into.append(buffer_ + next_, stop - next_);
    next_ = stop;
    return count;
}

void InputLines::skip_rest() {
    while (!line_done_) {
        if (next_ == end_ && !refill()) {
            line_done_ = true;
            return;
        }
        const char* from = buffer_ + next_;
        const void* feed = std::memchr(from, '\n', end_ - next_);
        const size_t stop = feed != nullptr
                                ? static_cast<size_t>(static_cast<const char*>(feed) - buffer_) + 1
                                : end_;
        // blank_ stays true only while every byte passed over is a blank.
        for (size_t i = next_; blank_ && i < stop; ++i)
            if (!is_blank(buffer_[i])) blank_ = false;
        next_ = stop;
        // Without a feed the buffer's rest is consumed and the loop refills to look further.
        if (feed != nullptr) line_done_ = true;
    }
}

}  // namespace batch
