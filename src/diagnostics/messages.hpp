// The stop texts and the run-time messages of the statements, each written
// once, for the program, the library (whose status texts they are) and the
// batch command (which reports the program's words for a date). Header-only
// and free of dependencies, so that the library may include it.
#pragma once

#include <string_view>

namespace vkrt {

enum class Message {
    date_out_of_range,
    record_not_bracketing,
    record_missing,
    record_number_not_positive,
    read_from_write_only,
    write_to_read_only,
    cannot_open_file,
};

// One row per Message, in its order: where the text comes from, the text.
inline constexpr std::string_view message_texts[] = {
    // stop, the state routine's range check
    "Date out of fund de440 (1549.12.21 - 2650.01.25)",
    // stop, the state routine's bracket check of a record just read
    "incorrect record was read from fund",
    // record read: the file does not wholly hold the record
    "Non-existing record number",
    // record read: a record number below 1 (a NaN date gives one)
    "Record number must be positive",
    // read through a connection that may only write
    "Cannot read from file opened for WRITE",
    // write through a connection that may only read
    "Cannot write to file opened for READ",
    // connection: the file name, then the system's description of errno
    "Cannot open file '%s': %s",
};

// The text, its length without a terminator; .data() is terminated.
constexpr std::string_view message(Message m) { return message_texts[static_cast<int>(m)]; }

}  // namespace vkrt
