/*
 * Runs a program as a co-process joined to the test by two pipes. The constructor forks, and the
 * child rewires descriptors 0, 1 and 2 before exec; the parent keeps the write end of the child's
 * input in in_ and the read end of its output in out_. write and read then talk to the child, and
 * finish closes the input, drains the output and reaps the child with its resource usage. The
 * destructor kills a child still running and reaps it through finish.
 */
#include "support/piped_program.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

#include "support/cross_programs.hpp"
#include "support/default_signals.hpp"

namespace testing_support {

PipedProgram::PipedProgram(const std::string& program, const std::string& directory,
                           const std::vector<std::string>& arguments,
                           const std::string& stderr_file) {
    int to_child[2], from_child[2];
    // If either pipe cannot be made, pid_ stays -1, so finish returns a default result and the
    // destructor does nothing.
    if (::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_child, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    // In the child, dup2 gives copies without close-on-exec, so descriptors 0 and 1 survive the
    // exec while the original pipe ends close.
    if (pid_ == 0) {
        restore_default_signals();
        ::dup2(to_child[0], 0);
        ::dup2(from_child[1], 1);
        if (stderr_file.empty()) {
            ::close(2);
        } else {
            const int err = ::open(stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // Exit status 126 marks a failure in setting up the child, before the program runs.
            if (err < 0 || ::dup2(err, 2) < 0) ::_exit(126);
        }
        if (::chdir(directory.c_str()) != 0) ::_exit(126);
        exec_program(program, arguments);
    }
    ::close(to_child[0]);
    ::close(from_child[1]);
    // The parent's unused ends were closed just above; without that, the child would never see end
    // of input and the parent would never see end of output.
    in_ = to_child[1];
    out_ = from_child[0];
    // A program that stops reading makes writes fail, not the test die.
    ::signal(SIGPIPE, SIG_IGN);
}

// SIGKILL comes first so that finish does not wait on a child that is still running.
PipedProgram::~PipedProgram() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        finish();
    }
}

bool PipedProgram::write(const std::string& bytes) const {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(in_, bytes.data() + done, bytes.size() - done);
        // A write interrupted by a signal is retried; zero or an error (such as EPIPE with SIGPIPE
        // ignored) reports failure.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void PipedProgram::close_input() {
    if (in_ >= 0) ::close(in_);
    in_ = -1;
}

std::string PipedProgram::read(size_t n, int limit_seconds) const {
    std::string got;
    char chunk[1 << 16];
    while (got.size() < n) {
        pollfd p{out_, POLLIN, 0};
        // The limit applies to each wait, not to the whole read: a child that sends a byte every
        // 59 seconds keeps a 60-second read going. A timeout or a poll error returns what has
        // arrived so far.
        if (::poll(&p, 1, limit_seconds * 1000) <= 0) break;
        const ssize_t count = ::read(out_, chunk, std::min(sizeof chunk, n - got.size()));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        got.append(chunk, static_cast<size_t>(count));
    }
    return got;
}

PipedResult PipedProgram::finish() {
    PipedResult result;
    if (pid_ <= 0) return result;
    close_input();
    char chunk[1 << 16];
    // The output is drained to end of file so that a child blocked on a full pipe can finish and
    // be reaped.
    while (out_ >= 0) {
        const ssize_t count = ::read(out_, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            ::close(out_);
            out_ = -1;
        }
    }
    int status = 0;
    rusage usage{};
    // wait4 is retried on EINTR; it also fills usage, whose ru_maxrss is in kilobytes on Linux.
    while (::wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    result.max_rss_kb = usage.ru_maxrss;
    // An exit leaves signal at 0, and a death by signal leaves exit_status at -1.
    if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

}  // namespace testing_support
