// Data files through the platform layer: opened read-only without waiting,
// refused unless they have the size of 12556 records, then mapped; the
// descriptor is closed once the mapping stands.
#include "library/data_file.hpp"

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "ephemeris/file_layout.hpp"
#include "platform/files.hpp"
#include "vorkane.h"

namespace vorkane_library {

namespace {

// Opened without waiting: a FIFO with no writer would hold the open for
// ever. Linux opens a directory for reading, Windows refuses it: either way
// a directory is EISDIR.
int open_regular_file(const char* path, int* fd) {
    const int opened = vkrt::os::open_file(path, vkrt::os::OpenMode::read_only_no_wait);
    const int error = errno;
    if (opened >= 0 && vkrt::os::regular_file(opened)) {
        *fd = opened;
        return 0;
    }
    if (opened >= 0) vkrt::os::close_file(opened);
    switch (vkrt::os::name_kind(path)) {
    case vkrt::os::NameKind::directory: return EISDIR;
    case vkrt::os::NameKind::other: return VORKANE_NOT_A_REGULAR_FILE;
    default: return opened >= 0 ? VORKANE_NOT_A_REGULAR_FILE : error;
    }
}

// The step of a published DE binary file: its first record holds three
// title lines of 84 characters and 400 constant names of 6, then the start
// date, the end date and the step (32 days), little-endian binary64 values.
constexpr int64_t de_step_offset = 3 * 84 + 400 * 6 + 2 * 8;

bool all_digits_and_blanks(std::string_view line) {
    return std::any_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           std::all_of(line.begin(), line.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == ' '; });
}

// A published DE file: binary, with the 32-day step where its header keeps
// it, or ASCII, a header file ("KSIZE= ...") or a data file, whose first
// line is a record number and a count of coefficients.
bool published_de_file(int fd) {
    char step[8] = {};  // 32.0: 0x4040000000000000, little-endian
    if (vkrt::os::read_fully_at(fd, step, sizeof step, de_step_offset) == sizeof step &&
        std::string_view(step, sizeof step) == std::string_view("\0\0\0\0\0\0\x40\x40", 8))
        return true;
    char head[80] = {};
    const int64_t got = vkrt::os::read_fully_at(fd, head, sizeof head, 0);
    const std::string_view text(head, got > 0 ? static_cast<size_t>(got) : 0);
    if (text.starts_with("KSIZE=")) return true;
    const size_t end = text.find('\n');
    return end != std::string_view::npos && all_digits_and_blanks(text.substr(0, end));
}

// What a file of the wrong size is, from its first bytes: an SPK kernel (a
// DAF file), a published DE file, or something else.
int refusal_of_size(int fd) {
    char head[8] = {};
    const int64_t got = vkrt::os::read_fully_at(fd, head, sizeof head, 0);
    const std::string_view start(head, got > 0 ? static_cast<size_t>(got) : 0);
    if (start.starts_with("DAF/") || start.starts_with("NAIF/DAF")) return VORKANE_SPK_KERNEL;
    return published_de_file(fd) ? VORKANE_DE_FILE : VORKANE_NOT_A_DATA_FILE;
}

}  // namespace

int map_data_file(const char* path, MappedDataFile* file) {
    int fd = -1;
    if (const int error = open_regular_file(path, &fd); error != 0) return error;
    const int64_t size = vkrt::os::file_size(fd);
    const bool right_size = size == ephemeris::file_bytes;
    const void* view = right_size ? vkrt::os::map_view(fd, static_cast<size_t>(size)) : nullptr;
    int error = 0;
    if (size >= 0 && !right_size) error = refusal_of_size(fd);
    else if (view == nullptr) error = errno;  // of the size query or of the mapping
    vkrt::os::close_file(fd);
    if (error != 0) return error;
    file->values = static_cast<const double*>(view);
    file->bytes = static_cast<size_t>(size);
    return 0;
}

void unmap_data_file(const MappedDataFile& file) {
    if (file.values != nullptr) vkrt::os::unmap_view(file.values, file.bytes);
}

const double* mapped_record(const MappedDataFile& file, int32_t number) {
    if (number < 1) return nullptr;
    const uint64_t end = static_cast<uint64_t>(number) * ephemeris::record_bytes;
    if (end > file.bytes) return nullptr;
    return file.values + static_cast<int64_t>(number - 1) * ephemeris::record_values - 1;
}

}  // namespace vorkane_library
