// The program's output file, and the batch command's text output, which is
// the same 1567 bytes once per date: blocks of 21 records ended by CR LF,
// one field of 25 characters (the date), then twenty records of three.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vorkane-data/file_io.hpp"
#include "vorkane-data/output_field.hpp"

namespace vkdata {

inline constexpr int64_t output_block_bytes = 1567;  // 27 + 20 x 77
inline constexpr int output_block_fields = 61;       // the date and 60 values

// Reads block `index` (from 0) of the file's bytes `bytes` (the whole block,
// or what the file has left) into 61 fields. Throws DataError, naming `file`
// and the record counted from the start of the file, when the bytes are not
// such a block; `last` says whether the file ends with these bytes.
std::vector<OutputField> parse_output_block(std::string_view bytes, int64_t index, bool last,
                                            const std::string& file);

// An output file opened for reading block by block.
class OutputFile {
public:
    // Throws DataError when the file cannot be read or is empty.
    explicit OutputFile(const std::string& file);
    int64_t blocks() const;  // blocks begun, the last possibly incomplete
    std::vector<OutputField> block(int64_t index) const;

private:
    std::string file_;
    InputFile in_;
};

}  // namespace vkdata
