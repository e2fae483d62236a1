/*
 * Runs a callable in a forked child through run_forked. The child first points descriptors 1 and 2
 * at the capture pipes. It may then close standard error, change directory or drop root. A failed
 * setup step exits with status 126.
 */
#include "support/child_process.hpp"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <cstdlib>

#include "support/forked_child.hpp"

namespace testing_support {

int unprivileged_uid() {
    const passwd* nobody = ::getpwnam("nobody");
    // Falls back to 65534 when the passwd database has no "nobody" entry.
    return nobody != nullptr ? static_cast<int>(nobody->pw_uid) : 65534;
}

RunResult run_in_child(const std::function<void()>& body, const ChildOptions& options) {
    return run_forked(
        [&](int out_fd, int err_fd) {
            ::dup2(out_fd, 1);
            ::dup2(err_fd, 2);
            ::close(out_fd);
            ::close(err_fd);
            if (options.close_stderr) ::close(2);
            if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) ::_exit(126);
            if (options.unprivileged && ::geteuid() == 0) {
                const int uid = unprivileged_uid();
                // Groups go before setuid, which gives up the privilege to change them; the group
                // id reuses the user number.
                if (::setgroups(0, nullptr) != 0 || ::setgid(static_cast<gid_t>(uid)) != 0 ||
                    ::setuid(static_cast<uid_t>(uid)) != 0) {
                    ::_exit(126);
                }
            }
            body();
            // std::exit, unlike _exit, flushes stdio buffers the body wrote into the pipes.
            std::exit(0);
        },
        options.timeout_seconds, "the test's child process");
}

}  // namespace testing_support
