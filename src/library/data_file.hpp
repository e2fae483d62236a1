// The data file as a library handle holds it: opened without waiting,
// refused unless it is a regular file, and mapped whole, read-only, so that
// a record is evaluated where it lies, with no read and no copy.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorkane_library {

struct MappedDataFile {
    const double* values = nullptr;  // the whole file
    size_t bytes = 0;
};

// Opens and maps `path`, never creating it. Returns 0 with the mapping in
// *file; or an errno value (a directory gives EISDIR), or a refusal:
// VORKANE_NOT_A_REGULAR_FILE for a FIFO, a device or a socket, and for a
// file whose size is not 12556 records VORKANE_SPK_KERNEL,
// VORKANE_DE_FILE or VORKANE_NOT_A_DATA_FILE.
int map_data_file(const char* path, MappedDataFile* file);

void unmap_data_file(const MappedDataFile& file);

// Record `number`'s values with 1-based indices (values[1] is its start
// date, values[2] its end date), or null when the file does not wholly hold
// it or the number is below 1.
const double* mapped_record(const MappedDataFile& file, int32_t number);

}  // namespace vorkane_library
