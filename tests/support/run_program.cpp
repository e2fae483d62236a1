/*
 * Runs test programs in a forked child and builds the paths of the programs under test. exec_child
 * sets the child's standard descriptors, then its signals and resource limits, then its directory
 * and user, in that order, before the exec. run_program hands that setup to run_forked, along with
 * the timeout. The helpers pick a Windows or ARM cross-built binary when one is configured and
 * otherwise the native one. run_vorkane_unprivileged runs a copy of vorkane as another user.
 */
#include "support/run_program.hpp"

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include "support/child_process.hpp"
#include "support/cross_programs.hpp"
#include "support/default_signals.hpp"
#include "support/forked_child.hpp"
#include "support/scratch_dir.hpp"

namespace testing_support {

namespace {

// Runs only in the child, so a failure ends the child with status 126 instead of returning.
void redirect(int fd, const std::string& file) {
    const int opened = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (opened < 0) ::_exit(126);
    ::dup2(opened, fd);
    ::close(opened);
}

// A pipe whose read end is already closed: writes to it raise SIGPIPE.
void to_closed_pipe(int fd) {
    int ends[2];
    if (::pipe(ends) != 0) ::_exit(126);
    ::close(ends[0]);
    ::dup2(ends[1], fd);
    ::close(ends[1]);
}

void set_signals_and_limits(const RunOptions& options) {
    restore_default_signals();
    for (int sig : options.ignored_signals) ::signal(sig, SIG_IGN);
    if (options.file_size_limit >= 0) {
        const rlimit limit = {static_cast<rlim_t>(options.file_size_limit),
                              static_cast<rlim_t>(options.file_size_limit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (options.stack_limit >= 0) {
        const rlimit limit = {static_cast<rlim_t>(options.stack_limit),
                              static_cast<rlim_t>(options.stack_limit)};
        ::setrlimit(RLIMIT_STACK, &limit);
    }
}

[[noreturn]] void exec_child(const std::string& program, const std::string& directory,
                             const RunOptions& options, int out_fd, int err_fd) {
    // Standard input first, so that its descriptor cannot land on 1 or 2.
    int in = ::open("/dev/null", O_RDONLY);
    ::dup2(in, 0);
    // When the open returned 0, /dev/null is already standard input and must stay open.
    if (in > 0) ::close(in);
    // Each standard stream takes the first choice that applies: closed, a named file, a closed
    // pipe (for standard error only), or else the descriptor that run_forked supplies.
    if (options.close_stdout) ::close(1);
    else if (!options.stdout_file.empty()) redirect(1, options.stdout_file);
    else ::dup2(out_fd, 1);
    if (options.close_stderr) ::close(2);
    else if (!options.stderr_file.empty()) redirect(2, options.stderr_file);
    else if (options.stderr_to_closed_pipe) to_closed_pipe(2);
    else ::dup2(err_fd, 2);
    // Default signal dispositions are restored before the requested ones are ignored, so the child
    // starts with no other signal ignored.
    set_signals_and_limits(options);
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    // as_uid serves as both the group and the user id. The supplementary groups and the group are
    // dropped before setuid, because the process can no longer change them afterwards.
    if (options.as_uid >= 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(static_cast<gid_t>(options.as_uid)) != 0 ||
            ::setuid(static_cast<uid_t>(options.as_uid)) != 0) {
            ::_exit(126);
        }
    }
    exec_program(program, options.arguments);
}

}  // namespace

RunResult run_program(const std::string& program, const std::string& directory,
                      const RunOptions& options) {
    return run_forked(
        [&](int out_fd, int err_fd) { exec_child(program, directory, options, out_fd, err_fd); },
        options.timeout_seconds, program);
}

namespace {

// NAME of this build, NAME.exe of the Windows cross build, or NAME of the
// ARM cross build.
std::string program_binary(const char* name, const char* linux_binary) {
    // The Windows cross build takes precedence over the ARM one.
    if (windows_programs()) return windows_build_dir() + "/" + name + ".exe";
    if (arm_programs()) return arm_build_dir() + "/" + name;
    return linux_binary;
}

}  // namespace

std::string vorkane_binary() { return program_binary("vorkane", VORKANE_BIN); }

std::string data_tool_binary() { return program_binary("vorkane-data", VORKANE_DATA_TOOL); }

RunResult run_data_tool(const std::string& directory, const std::vector<std::string>& arguments) {
    RunOptions options;
    options.arguments = arguments;
    return run_program(data_tool_binary(), directory, options);
}

std::string batch_binary() { return program_binary("vorkane-batch", VORKANE_BATCH); }

RunResult run_vorkane(const std::string& directory, const RunOptions& options) {
    return run_program(vorkane_binary(), directory, options);
}

// The copy lives in a scratch directory of mode 0777 that is removed when the function returns.
// The user switches only when the tests run with effective user id 0.
RunResult run_vorkane_unprivileged(const std::string& directory, const RunOptions& options) {
    ScratchDir bin;
    const std::string copy = bin.file("vorkane");
    std::filesystem::copy_file(vorkane_binary(), copy);
    ::chmod(copy.c_str(), 0755);
    RunOptions unprivileged = options;
    if (::geteuid() == 0) unprivileged.as_uid = unprivileged_uid();
    return run_program(copy, directory, unprivileged);
}

// The folder counts as present only when it holds de440-excerpt; otherwise the result is empty.
std::string shared_data_dir() {
    struct stat st;
    const std::string dir = VORKANE_SHARED_DATA;
    return ::stat((dir + "/de440-excerpt").c_str(), &st) == 0 ? dir : std::string();
}

}  // namespace testing_support
