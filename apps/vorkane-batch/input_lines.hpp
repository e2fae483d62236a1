// The batch input, line by line, in a fixed buffer: a line is handed out
// byte by byte and never kept, so a line of any length (or an input without
// line feeds) takes no more memory than the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace batch {

// Where the bytes come from: up to n bytes into `into`, the count (0 at the
// end of the input) or -1 with errno set. May wait for bytes to arrive.
struct ByteReader {
    int64_t (*read)(void* context, char* into, size_t n);
    void* context;
};

// Called before every read of the input, so that what is ready can go out
// before the read waits for more (a co-process awaiting its answer).
struct BeforeRead {
    void (*call)(void* context);
    void* context;
};

class InputLines {
public:
    static constexpr size_t buffer_size = 1 << 16;

    InputLines(ByteReader reader, BeforeRead before_read)
        : reader_(reader), before_read_(before_read) {}
    InputLines(const InputLines&) = delete;
    InputLines& operator=(const InputLines&) = delete;

    // Reads the first bytes, so that an input that cannot be read (a
    // directory) is known before anything else is done; false with errno
    // set when the read fails.
    bool prime();

    // Starts the next line: false at the end of the input or when a read
    // failed (read_failed()).
    bool next_line();

    // The next byte of the line, its line feed included, then -1.
    int take();

    // True, with the line's bytes before its line feed in `text` and
    // `length`, when nothing of the line has been taken yet and all of it
    // up to its line feed lies in the buffer. The line stays where it is.
    bool buffered_line(const char*& text, size_t& length) const;

    // Between lines: appends to `into` the next whole lines, line feeds
    // included, that the buffer holds, at most `most` of them, and passes
    // over them; their count, 0 when the buffer holds no whole line (a line
    // it holds only part of is then read with next_line). Never reads.
    size_t take_lines(std::string& into, size_t most);

    // Passes over the rest of the line, its line feed included.
    void skip_rest();

    // True while the line has shown nothing but spaces, tabs, carriage
    // returns and its line feed.
    bool blank_so_far() const { return blank_; }

    // The bytes read from the input so far.
    uint64_t bytes_read() const { return bytes_read_; }

    bool read_failed() const { return error_ != 0; }
    int read_error() const { return error_; }

private:
    bool refill();

    ByteReader reader_;
    BeforeRead before_read_;
    char buffer_[buffer_size]{};
    size_t next_ = 0;
    size_t end_ = 0;
    bool at_end_ = false;    // the input has ended (or failed)
    bool line_done_ = true;  // the line's line feed (or the input's end) was taken
    bool taken_ = false;     // a byte of the line was taken
    bool blank_ = true;
    int error_ = 0;
    uint64_t bytes_read_ = 0;
};

}  // namespace batch
