// DAF files (the double precision array files of SPICE, SPK kernels among
// them): a file record, a doubly linked list of summary records each
// followed by a record of names, and arrays of 8-byte words addressed from
// 1. Both byte orders are read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vorkane-data/file_io.hpp"

namespace vkdata {

// One array's summary: ND doubles, NI integers and its name.
struct DafSummary {
    std::vector<double> doubles;
    std::vector<int32_t> integers;
    std::string name;
};

class DafFile {
public:
    // Reads the file record and every summary; throws DataError naming the
    // file when it is not a sound DAF file.
    explicit DafFile(const std::string& path);

    const std::string& path() const { return path_; }
    const std::string& id_word() const { return id_word_; }  // "DAF/SPK " for a kernel
    const std::string& internal_name() const { return internal_name_; }
    bool big_endian() const { return big_endian_; }
    int nd() const { return nd_; }
    int ni() const { return ni_; }
    const std::vector<DafSummary>& summaries() const { return summaries_; }
    int64_t words() const { return in_.size() / 8; }

    // Words `address` to `address + count - 1` (from 1) in this machine's
    // order; throws DataError when they lie outside the file.
    void read_words(int64_t address, int64_t count, double* into) const;

private:
    void read_file_record();
    void read_summary_records(int32_t first);

    std::string path_;
    InputFile in_;
    std::string id_word_;
    std::string internal_name_;
    bool big_endian_ = false;
    int nd_ = 0;
    int ni_ = 0;
    std::vector<DafSummary> summaries_;
};

// Whether the file begins as a DAF file does ("DAF/" or "NAIF/DAF").
bool looks_like_daf(const std::string& head);

}  // namespace vkdata
