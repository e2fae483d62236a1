// Splitting an output file into records and blocks, with the reason for the
// first thing that is not as the program writes it.
#include "vorkane-data/output_file.hpp"

#include "vorkane-data/data_error.hpp"

namespace vkdata {

namespace {

constexpr int records_per_block = 21;
constexpr size_t field_width = 25;

// Every refusal throws DataError, so parsing stops at the first record that breaks the layout.
[[noreturn]] void refuse(const std::string& file, const std::string& why) {
    throw DataError(file + ": not an output file of vorkane: " + why);
}

// For example, 20 records gives "not 21" and 26 gives "not a multiple of 21".
std::string records_text(int64_t records) {
    return "it holds " + std::to_string(records) + " records, not " +
           (records < records_per_block ? "21" : "a multiple of 21");
}

// The record's length has already been checked to be 25 or 75, so each substring is a whole field.
// The message numbers fields from 1 within the record and shows the field trimmed of blanks.
void read_fields(std::string_view record, int64_t number, const std::string& file,
                 std::vector<OutputField>& fields) {
    for (size_t at = 0; at < record.size(); at += field_width) {
        OutputField field;
        if (!parse_output_field(record.substr(at, field_width), field)) {
            std::string shown(record.substr(at, field_width));
            shown.erase(0, shown.find_first_not_of(' '));
            shown.erase(shown.find_last_not_of(' ') + 1);
            refuse(file, "record " + std::to_string(number) + ", field " +
                             std::to_string(at / field_width + 1) + ": '" + shown +
                             "' is not a number as the program writes it");
        }
        fields.push_back(std::move(field));
    }
}

}  // namespace

std::vector<OutputField> parse_output_block(std::string_view bytes, int64_t index, bool last,
                                            const std::string& file) {
    std::vector<OutputField> fields;
    size_t at = 0;
    for (int r = 0; r < records_per_block; ++r) {
        // Record numbers count from 1 across the whole file. For example, block 2, record 0 is
        // record 43.
        const int64_t number = index * records_per_block + r + 1;
        // Bytes running out mid-block in the last block means the file holds number - 1 records.
        // For example, block 1 ending after five records gives 26.
        if (at == bytes.size() && last) refuse(file, records_text(number - 1));
        const size_t end = bytes.find("\r\n", at);
        // A bare LF before the next CR LF is refused as well as a missing CR LF.
        if (end == std::string_view::npos || bytes.find('\n', at) < end) {
            refuse(file, "record " + std::to_string(number) + " is not ended by CR LF");
        }
        // One date field plus CR LF, then twenty records of three fields plus CR LF, makes 27 + 20
        // × 77 = 1567 bytes and 61 fields.
        const size_t expected = r == 0 ? field_width : 3 * field_width;
        if (end - at != expected) {
            refuse(file, "record " + std::to_string(number) + " is " + std::to_string(end - at) +
                             " characters long, not " + std::to_string(expected));
        }
        read_fields(bytes.substr(at, end - at), number, file, fields);
        at = end + 2;
    }
    return fields;
}

OutputFile::OutputFile(const std::string& file) : file_(file), in_(file) {
    if (in_.size() == 0) {
        refuse(file,
               "it is empty (the program creates it empty and writes it only when a run "
               "ends normally; a run that stops or fails leaves an earlier output as it was)");
    }
}

// This is a ceiling division. For example, 3134 bytes gives 2 blocks and 3135 gives 3, the last
// holding one byte.
int64_t OutputFile::blocks() const {
    return (in_.size() + output_block_bytes - 1) / output_block_bytes;
}

std::vector<OutputField> OutputFile::block(int64_t index) const {
    const std::string bytes = in_.read_at(index * output_block_bytes, output_block_bytes);
    return parse_output_block(bytes, index, index + 1 == blocks(), file_);
}

}  // namespace vkdata
