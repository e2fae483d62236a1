// The file system on Windows, through the C run-time's descriptors: _open in
// binary mode, positional transfers by seek and transfer (the program has one
// thread), and the handle behind a descriptor for truncation and identity.
#include "platform/files.hpp"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cwchar>

namespace vkrt::os {

namespace {

// A descriptor that landed on a closed standard stream is duplicated until
// the copy lies above the three; the standard ones stay closed.
int above_standard_streams(int fd) {
    // Each descriptor from 0 to 2 that turns up stays open in held until the loop ends, so no
    // later _dup can be given it again. After three copies held has all three standard numbers, so
    // the current one is above 2 or -1: the count of three is enough. If open gave -1, the loop is
    // skipped and -1 is returned with errno untouched.
    int held[3];
    int count = 0;
    while (fd >= 0 && fd <= 2 && count < 3) {
        held[count++] = fd;
        fd = ::_dup(fd);
    }
    // errno is kept across the closes: when a _dup fails, its -1 ends the loop, and the caller
    // must see that call's errno, not one a _close might leave.
    const int error = errno;
    for (int i = 0; i < count; ++i) ::_close(held[i]);
    errno = error;
    return fd;
}

// Maps each OpenMode to _open's access and create flags. Both read-only modes give the same flags.
// A value outside the enum falls through to read-only.
int open_flags(OpenMode mode) {
    switch (mode) {
    case OpenMode::read_write_create: return _O_RDWR | _O_CREAT;
    case OpenMode::read_only:
    case OpenMode::read_only_no_wait: return _O_RDONLY;  // opens never wait here
    case OpenMode::write_only_create: return _O_WRONLY | _O_CREAT;
    case OpenMode::write_only_new: return _O_WRONLY | _O_CREAT | _O_EXCL;
    case OpenMode::read_write_new: return _O_RDWR | _O_CREAT | _O_EXCL;
    }
    return _O_RDONLY;
}

// _get_osfhandle gives -1 for a descriptor with no handle, which compares equal to
// INVALID_HANDLE_VALUE; the callers below test for that before using the handle.
HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

// Only the listed system errors have their own errno; every other code, known or not, is reported
// as EIO.
int errno_of(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    default: return EIO;
    }
}

// Returns false so that callers can write return failed_with_last_error(); it must run before any
// other system call that could replace the last error.
bool failed_with_last_error() {
    errno = errno_of(::GetLastError());
    return false;
}

// _read and _write take an unsigned count and return an int, so a larger request is cut to INT_MAX
// and the caller sees a short transfer: 3 GiB asked gives at most 2147483647 bytes.
unsigned transfer_size(size_t n) { return n > INT_MAX ? INT_MAX : static_cast<unsigned>(n); }

// A UTF-8 path as the wide string the system's file functions take.
bool wide_path(const char* path, wchar_t* into, int capacity) {
    // A length of -1 converts the terminator too. The result is 0 on invalid UTF-8 or when
    // capacity is too small, and callers report either as ENOENT.
    return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, into, capacity) > 0;
}

}  // namespace

// The open is retried while it is interrupted. _O_NOINHERIT keeps the descriptor out of child
// processes, and the permission bits matter only when the file is created.
int open_file(const char* name, OpenMode mode) {
    int fd;
    do {
        fd = ::_open(name, open_flags(mode) | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    } while (fd < 0 && errno == EINTR);
    return above_standard_streams(fd);
}

bool close_file(int fd) { return ::_close(fd) == 0; }

// The seek moves the descriptor's position, so a read_next after read_at(fd, p, n, offset)
// continues from offset plus the bytes read. Returns -1 when the seek fails, else what _read gives
// (0 at end of file).
int64_t read_at(int fd, void* into, size_t n, int64_t offset) {
    if (::_lseeki64(fd, offset, SEEK_SET) < 0) return -1;
    return ::_read(fd, into, transfer_size(n));
}

int64_t read_next(int fd, void* into, size_t n) { return ::_read(fd, into, transfer_size(n)); }

// Like read_at: the seek leaves the position after the bytes written, and a failed seek gives -1.
int64_t write_at(int fd, const void* bytes, size_t n, int64_t offset) {
    if (::_lseeki64(fd, offset, SEEK_SET) < 0) return -1;
    return ::_write(fd, bytes, transfer_size(n));
}

// A negative result means failure; file_identity_and_size relies on that.
int64_t file_size(int fd) { return ::_filelengthi64(fd); }

// Setting the end-of-file mark by handle leaves the file position alone.
bool truncate_file(int fd, int64_t length) {
    // A descriptor without a handle is reported as EBADF before any system call.
    const HANDLE handle = handle_of(fd);
    if (handle == INVALID_HANDLE_VALUE) return errno = EBADF, false;
    FILE_END_OF_FILE_INFO end = {};
    end.EndOfFile.QuadPart = length;
    if (!::SetFileInformationByHandle(handle, FileEndOfFileInfo, &end, sizeof end)) {
        return failed_with_last_error();
    }
    return true;
}

// A failed _fstati64 answers false, the same as a file of another kind.
bool regular_file(int fd) {
    struct _stati64 st;
    return ::_fstati64(fd, &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFREG;
}

bool terminal(int fd) { return ::_isatty(fd) != 0; }

// Returns only after the system has written the file's buffered data to the device, or false with
// errno set from the system error.
bool sync_file(int fd) {
    const HANDLE handle = handle_of(fd);
    if (handle == INVALID_HANDLE_VALUE) return errno = EBADF, false;
    return ::FlushFileBuffers(handle) ? true : failed_with_last_error();
}

// MOVEFILE_WRITE_THROUGH makes the call return only once the move has reached the disk; a path
// that is not valid UTF-8 or is too long fails as ENOENT.
bool replace_file(const char* from, const char* to) {
    wchar_t wide_from[MAX_PATH * 4], wide_to[MAX_PATH * 4];
    if (!wide_path(from, wide_from, MAX_PATH * 4) || !wide_path(to, wide_to, MAX_PATH * 4)) {
        return errno = ENOENT, false;
    }
    if (!::MoveFileExW(wide_from, wide_to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return failed_with_last_error();
    }
    return true;
}

// A move without MOVEFILE_REPLACE_EXISTING fails where the name is taken.
bool place_new_file(const char* from, const char* to) {
    wchar_t wide_from[MAX_PATH * 4], wide_to[MAX_PATH * 4];
    if (!wide_path(from, wide_from, MAX_PATH * 4) || !wide_path(to, wide_to, MAX_PATH * 4)) {
        return errno = ENOENT, false;
    }
    if (!::MoveFileExW(wide_from, wide_to, MOVEFILE_WRITE_THROUGH)) return failed_with_last_error();
    return true;
}

// Opened for no access at all (links followed), so that any file, directory
// or device can be asked.
NameKind name_kind(const char* path) {
    // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open a directory. Handles that are not disk
    // files (consoles, pipes), or whose information cannot be read, give other.
    wchar_t wide[MAX_PATH * 4];
    if (!wide_path(path, wide, MAX_PATH * 4)) return NameKind::none;
    const HANDLE handle =
        ::CreateFileW(wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return NameKind::none;
    BY_HANDLE_FILE_INFORMATION info;
    NameKind kind = NameKind::other;
    if (::GetFileType(handle) == FILE_TYPE_DISK && ::GetFileInformationByHandle(handle, &info)) {
        kind = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? NameKind::directory
                                                                : NameKind::regular;
    }
    ::CloseHandle(handle);
    return kind;
}

// A name that is a symbolic link (a reparse point) stands for the file the
// system reaches through it: its final path, without the \\?\ prefix.
bool link_target(const char* path, char* into, size_t capacity) {
    // When the attributes cannot be read or show no reparse point, the path is copied back
    // unchanged; the length test leaves room for its terminator.
    wchar_t wide[MAX_PATH * 4];
    if (!wide_path(path, wide, MAX_PATH * 4)) return errno = ENOENT, false;
    const DWORD attributes = ::GetFileAttributesW(wide);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        if (std::strlen(path) >= capacity) return errno = ENAMETOOLONG, false;
        std::memcpy(into, path, std::strlen(path) + 1);
        return true;
    }
    const HANDLE handle =
        ::CreateFileW(wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return failed_with_last_error();
    wchar_t final_path[MAX_PATH * 4];
    const DWORD n = ::GetFinalPathNameByHandleW(handle, final_path, MAX_PATH * 4, VOLUME_NAME_DOS);
    ::CloseHandle(handle);
    // On success n counts the characters without the terminator; when the buffer is too small it
    // is the size needed, so n at or above the capacity means too long.
    if (n == 0 || n >= MAX_PATH * 4) return errno = n == 0 ? EIO : ENAMETOOLONG, false;
    const wchar_t* name = final_path;
    if (std::wcsncmp(name, L"\\\\?\\", 4) == 0) name += 4;
    // The -1 length also writes the terminator; a result of 0, for instance when capacity is too
    // small, is reported as ENAMETOOLONG.
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, name, -1, into, static_cast<int>(capacity),
                                            nullptr, nullptr);
    if (bytes <= 0) return errno = ENAMETOOLONG, false;
    return true;
}

bool make_directory(const char* path) {
    wchar_t wide[MAX_PATH * 4];
    if (!wide_path(path, wide, MAX_PATH * 4)) return errno = ENOENT, false;
    // A name that already exists is accepted only if it is a directory; a file of that name gives
    // ENOTDIR.
    if (!::CreateDirectoryW(wide, nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        return failed_with_last_error();
    }
    const DWORD attributes = ::GetFileAttributesW(wide);
    if (attributes == INVALID_FILE_ATTRIBUTES) return failed_with_last_error();
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return errno = ENOTDIR, false;
    return true;
}

// A path that does not convert counts as absent.
bool name_exists(const char* path) {
    wchar_t wide[MAX_PATH * 4];
    return wide_path(path, wide, MAX_PATH * 4) &&
           ::GetFileAttributesW(wide) != INVALID_FILE_ATTRIBUTES;
}

namespace {

// Identity is the volume's serial number with the 64-bit file index, its high word shifted up 32
// bits above the low.
bool handle_identity(HANDLE handle, FileIdentity& identity) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(handle, &info)) return failed_with_last_error();
    identity = FileIdentity{info.dwVolumeSerialNumber,
                            (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
    return true;
}

}  // namespace

// Identity comes first; the size is then read through the descriptor, and a negative size means
// failure.
bool file_identity_and_size(int fd, FileIdentity& identity, int64_t& size) {
    const HANDLE handle = handle_of(fd);
    if (handle == INVALID_HANDLE_VALUE) return errno = EBADF, false;
    if (!handle_identity(handle, identity)) return false;
    size = file_size(fd);
    return size >= 0;
}

// Opened for no access at all, so that any file (or directory) can be asked.
bool name_identity(const char* path, FileIdentity& identity) {
    // The handle is closed whether or not the identity was read.
    wchar_t wide[MAX_PATH * 4];
    if (!wide_path(path, wide, MAX_PATH * 4)) return errno = ENOENT, false;
    const HANDLE handle =
        ::CreateFileW(wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return failed_with_last_error();
    const bool known = handle_identity(handle, identity);
    ::CloseHandle(handle);
    return known;
}

// Named pipes live in their own name space (\\.\pipe\), never beside the
// program's files: no name it opens is a FIFO, and the rest is never called.
bool names_a_fifo(const char*) { return false; }

// The FIFO calls fail as not supported, with -1 or false as their callers expect.
int open_fifo_for_reading(const char*) { return errno = ENOSYS, -1; }

bool await_fifo_writer(int) { return errno = ENOSYS, false; }

int open_fifo_for_writing(const char*) { return errno = ENOSYS, -1; }

// The last error is read before CloseHandle, which could replace it. A size of 0 maps the view to
// the end of the file.
const void* map_view(int fd, size_t size) {
    const HANDLE handle = handle_of(fd);
    if (handle == INVALID_HANDLE_VALUE) return errno = EBADF, nullptr;
    const HANDLE mapping = ::CreateFileMappingW(handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping == nullptr) return failed_with_last_error(), nullptr;
    const void* view = ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, size);
    const DWORD error = ::GetLastError();
    ::CloseHandle(mapping);  // the view keeps the mapping
    if (view == nullptr) return errno = errno_of(error), nullptr;
    return view;
}

// The length is not needed here: UnmapViewOfFile takes only the view's base address.
void unmap_view(const void* view, size_t) { ::UnmapViewOfFile(view); }

// When the size is 0, no mapping is attempted: the result has opened set, no data and error 0,
// which tells an empty file from a failed one.
MappedFile map_file(const char* path) {
    MappedFile file;
    wchar_t wide[MAX_PATH * 4];
    if (!wide_path(path, wide, MAX_PATH * 4)) return file.error = ENOENT, file;
    const HANDLE handle = ::CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // The system error becomes errno first, then is copied into file.error.
    if (handle == INVALID_HANDLE_VALUE) return failed_with_last_error(), file.error = errno, file;
    file.opened = true;
    LARGE_INTEGER size = {};
    HANDLE mapping = nullptr;
    if (::GetFileSizeEx(handle, &size) && size.QuadPart > 0) {
        mapping = ::CreateFileMappingW(handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
    }
    const void* view =
        mapping != nullptr ? ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
    const DWORD error = ::GetLastError();
    if (mapping != nullptr) ::CloseHandle(mapping);  // the view keeps the mapping
    ::CloseHandle(handle);
    if (view == nullptr) return file.error = size.QuadPart > 0 ? errno_of(error) : 0, file;
    file.data = static_cast<const uint8_t*>(view);
    file.size = static_cast<size_t>(size.QuadPart);
    return file;
}

}  // namespace vkrt::os
