// The file system on Linux: open(2), pread(2), fstat(2),
// ftruncate(2), mmap(2).
#include "platform/files.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace vkrt::os {

namespace {

// A descriptor that landed on a closed standard stream is moved above the
// three, and the standard one stays closed.
int above_standard_streams(int fd) {
    // A failed open (-1) passes through with its errno untouched. Only a descriptor that took 0, 1
    // or 2 is moved: F_DUPFD_CLOEXEC gives the lowest free descriptor from 3 up. For example, with
    // standard input closed, an open returning 0 comes back as 3, and 0 is closed again.
    if (fd < 0 || fd > 2) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    // errno is saved because close may overwrite it. If the duplicate fails, the original is still
    // closed, -1 is returned, and errno is the duplicate's reason.
    const int error = errno;
    ::close(fd);
    errno = error;
    return moved;
}

// The two _new modes add O_EXCL, so the open fails with EEXIST when the name already exists. A
// value outside the enum falls through to read-only.
int open_flags(OpenMode mode) {
    switch (mode) {
    case OpenMode::read_write_create: return O_RDWR | O_CREAT;
    case OpenMode::read_only: return O_RDONLY;
    case OpenMode::read_only_no_wait: return O_RDONLY | O_NONBLOCK;
    case OpenMode::write_only_create: return O_WRONLY | O_CREAT;
    case OpenMode::write_only_new: return O_WRONLY | O_CREAT | O_EXCL;
    case OpenMode::read_write_new: return O_RDWR | O_CREAT | O_EXCL;
    }
    return O_RDONLY;
}

}  // namespace

int open_file(const char* name, OpenMode mode) {
    int fd;
    do {
        // Every descriptor is close-on-exec. The kernel applies the umask to 0666. An open
        // interrupted by a signal is retried.
        fd = ::open(name, open_flags(mode) | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return above_standard_streams(fd);
}

bool close_file(int fd) { return ::close(fd) == 0; }

int64_t read_at(int fd, void* into, size_t n, int64_t offset) {
    // Unlike read_next, an interrupted pread is not retried: the caller sees -1 with EINTR, or a
    // short count.
    return ::pread(fd, into, n, static_cast<off_t>(offset));
}

int64_t read_next(int fd, void* into, size_t n) {
    ssize_t count;
    do {
        // Reads from the descriptor's current position and advances it, retrying only on EINTR.
        count = ::read(fd, into, n);
    } while (count < 0 && errno == EINTR);
    return count;
}

int64_t write_at(int fd, const void* bytes, size_t n, int64_t offset) {
    return ::pwrite(fd, bytes, n, static_cast<off_t>(offset));
}

int64_t file_size(int fd) {
    struct stat st;
    // -1 when fstat fails, so callers must check before using the result as a length.
    return ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

bool truncate_file(int fd, int64_t length) {
    int status;
    do {
        status = ::ftruncate(fd, static_cast<off_t>(length));
    } while (status != 0 && errno == EINTR);
    return status == 0;
}

bool regular_file(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

bool sync_file(int fd) { return ::fsync(fd) == 0; }

// isatty returns 1 only for a terminal; a failure reads as "not a terminal".
bool terminal(int fd) { return ::isatty(fd) == 1; }

namespace {

// The length of the directory part of `path` ("a/b" of "a/b/c", "/" of
// "/c"); 0 when the path names no directory (the current one).
size_t directory_length(const char* path) {
    // Only the last slash counts. For example, "a/b/c" gives 3 ("a/b"), "/c" gives 1 ("/"), and
    // "c" gives 0.
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) return 0;
    return slash == path ? 1 : static_cast<size_t>(slash - path);
}

// The directory is synced too, so that the rename itself is durable. No
// strings that allocate: the program links this and carries no exception
// machinery.
void sync_directory_of(const char* to) {
    // The buffer starts as ".", so a bare file name syncs the current directory.
    char directory[PATH_MAX] = ".";
    const size_t length = directory_length(to);
    // A directory part too long for the buffer skips the sync silently; the rename has already
    // happened.
    if (length >= sizeof directory) return;
    if (length > 0) {
        std::memcpy(directory, to, length);
        directory[length] = '\0';
    }
    // Failures to open or sync the directory are ignored: the file has already been renamed, and
    // the result stays true.
    const int dir = ::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

bool replace_file(const char* from, const char* to) {
    // rename replaces an existing `to` in one step.
    if (::rename(from, to) != 0) return false;
    sync_directory_of(to);
    return true;
}

bool place_new_file(const char* from, const char* to) {
    // RENAME_NOREPLACE makes the call fail with EEXIST when `to` exists, and that returns false.
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) != 0) {
        // EINVAL (file system without the flag) and ENOSYS (kernel without the call) fall back to
        // link. link also fails when `to` exists, which keeps the no-replace rule. A failed unlink
        // is ignored and leaves both names.
        if (errno != EINVAL && errno != ENOSYS) return false;
        // A file system without the no-replace rename: a new hard link.
        if (::link(from, to) != 0) return false;
        ::unlink(from);
    }
    sync_directory_of(to);
    return true;
}

NameKind name_kind(const char* path) {
    struct stat st;
    // stat follows symbolic links: a link to a directory reads as directory, and a dangling link
    // as none.
    if (::stat(path, &st) != 0) return NameKind::none;
    if (S_ISDIR(st.st_mode)) return NameKind::directory;
    return S_ISREG(st.st_mode) ? NameKind::regular : NameKind::other;
}

bool link_target(const char* path, char* into, size_t capacity) {
    char name[PATH_MAX];
    const size_t path_length = std::strlen(path);
    // The comma expression sets errno, then returns false.
    if (path_length >= sizeof name) return errno = ENAMETOOLONG, false;
    std::memcpy(name, path, path_length + 1);
    struct stat st;
    // The loop ends at the first name that is not a link, or that lstat cannot read. A dangling
    // link therefore yields its target's name, with true. Only the whole name is followed; links
    // in its directory part are left as they are.
    for (int links = 0; ::lstat(name, &st) == 0 && S_ISLNK(st.st_mode); ++links) {
        // At most 40 links are followed; then ELOOP.
        if (links >= 40) return errno = ELOOP, false;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(name, target, sizeof target);
        if (n < 0) return false;
        // readlink neither terminates nor reports truncation, so a full buffer counts as too long.
        if (n == static_cast<ssize_t>(sizeof target)) return errno = ENAMETOOLONG, false;
        target[n] = '\0';
        if (target[0] == '/') {
            std::memcpy(name, target, static_cast<size_t>(n) + 1);
            continue;
        }
        // A relative target is taken from the link's own directory.
        const size_t length = directory_length(name);
        // Where the target starts. For example, "a/b/l" to "t" gives start 4 and "a/b/t"; "/l"
        // gives start 1 and "/t"; "l" gives start 0 and "t".
        const size_t start = length == 0 ? 0 : length == 1 && name[0] == '/' ? 1 : length + 1;
        if (start + static_cast<size_t>(n) >= sizeof name) return errno = ENAMETOOLONG, false;
        // For start > 1 the slash after the directory is rewritten; at start 1 the root slash is
        // already in place.
        if (start > 1) name[length] = '/';
        std::memcpy(name + start, target, static_cast<size_t>(n) + 1);
    }
    const size_t length = std::strlen(name);
    // capacity must also hold the terminating NUL.
    if (length >= capacity) return errno = ENAMETOOLONG, false;
    std::memcpy(into, name, length + 1);
    return true;
}

bool make_directory(const char* path) {
    // An existing name is accepted, but stat must then show a directory; anything else fails with
    // ENOTDIR.
    if (::mkdir(path, 0777) != 0 && errno != EEXIST) return false;
    struct stat st;
    if (::stat(path, &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) return errno = ENOTDIR, false;
    return true;
}

bool name_exists(const char* path) {
    struct stat st;
    // lstat, so a dangling link counts as existing, unlike name_kind.
    return ::lstat(path, &st) == 0;
}

namespace {

FileIdentity identity_of(const struct stat& st) {
    // The pair (device, inode) identifies a file, whatever name reaches it.
    return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

}  // namespace

bool file_identity_and_size(int fd, FileIdentity& identity, int64_t& size) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    identity = identity_of(st);
    size = static_cast<int64_t>(st.st_size);
    return true;
}

bool name_identity(const char* path, FileIdentity& identity) {
    struct stat st;
    if (::stat(path, &st) != 0) return false;
    identity = identity_of(st);
    return true;
}

bool names_a_fifo(const char* name) {
    struct stat st;
    return ::stat(name, &st) == 0 && S_ISFIFO(st.st_mode);
}

int open_fifo_for_reading(const char* name) {
    int fd;
    do {
        // O_NONBLOCK lets a FIFO open for reading return at once, even with no writer yet;
        // await_fifo_writer then waits for one.
        fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return above_standard_streams(fd);
}

// A reader opened before any writer sees neither data nor a hang-up until a
// writer has come: poll returns on the writer's first data or on its close.
bool await_fifo_writer(int fd) {
    // A timeout of -1 waits with no limit. Afterwards, O_NONBLOCK is cleared so that later reads
    // block.
    pollfd wait = {fd, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&wait, 1, -1);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) return false;
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

int open_fifo_for_writing(const char* name) {
    int fd;
    do {
        // Without O_NONBLOCK, opening a FIFO for writing blocks until a reader has it open.
        fd = ::open(name, O_WRONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return above_standard_streams(fd);
}

const void* map_view(int fd, size_t size) {
    // A size of 0 makes mmap fail, which returns nullptr.
    void* view = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    return view == MAP_FAILED ? nullptr : view;
}

void unmap_view(const void* view, size_t size) { ::munmap(const_cast<void*>(view), size); }

MappedFile map_file(const char* path) {
    MappedFile file;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    // opened stays false, and error holds open's errno.
    if (fd < 0) return file.error = errno, file;
    file.opened = true;
    struct stat st {};
    void* mapped = MAP_FAILED;
    // An empty file is not mapped, since a zero-length mapping fails. Such a result has opened
    // set, error 0 and no data.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        mapped = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    }
    // errno is taken before close can change it. A mapping stays valid after its descriptor is
    // closed.
    const int error = errno;
    ::close(fd);
    if (mapped == MAP_FAILED) return file.error = st.st_size > 0 ? error : 0, file;
    file.data = static_cast<const uint8_t*>(mapped);
    file.size = static_cast<size_t>(st.st_size);
    return file;
}

}  // namespace vkrt::os
