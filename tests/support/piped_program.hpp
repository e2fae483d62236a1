// Runs a program with pipes on its standard input and output, so that a test
// can talk to it as to a co-process and feed it more than fits in a file;
// standard error goes to a file (or is closed). How it ended comes with its peak memory.
#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace testing_support {

struct PipedResult {
    int exit_status = -1;  // when it exited
    int signal = 0;        // when a signal ended it
    long max_rss_kb = 0;   // peak resident memory
};

class PipedProgram {
public:
    PipedProgram(const std::string& program, const std::string& directory,
                 const std::vector<std::string>& arguments,
                 const std::string& stderr_file);  // "": closed
    ~PipedProgram();
    PipedProgram(const PipedProgram&) = delete;
    PipedProgram& operator=(const PipedProgram&) = delete;

    // Writes all the bytes to the program's standard input; false when it
    // stopped reading.
    bool write(const std::string& bytes) const;
    void close_input();

    // Up to n bytes of its standard output, waiting at most `limit_seconds`
    // for them (a safety net: a program that does not answer fails the
    // test); fewer only at the end of its output or after the limit.
    std::string read(size_t n, int limit_seconds = 60) const;

    // Closes its input, reads its output to the end (dropping it) and waits.
    PipedResult finish();

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
};

}  // namespace testing_support
