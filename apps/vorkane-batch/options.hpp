// The command line of vorkane-batch.
#pragma once

#include <string>

#include "date_range.hpp"
#include "ephemeris/file_layout.hpp"
#include "output_form.hpp"

namespace batch {

struct Options {
    const char* data = ephemeris::data_file_name;
    const char* output = nullptr;  // standard output when null or "-"
    const char* input = nullptr;   // standard input when null or "-"
    OutputForm form;
    unsigned threads = 1;      // -j N; the processors available when not given
    bool quiet = false;        // no progress line
    bool range_given = false;  // the dates of --from, --to and --step instead of an input
    DateRange range;
};

enum class Request { run, help, version, usage_error };

// Reads the arguments after argv[0]. For a usage error, `complaint` says
// what is wrong.
Request parse_arguments(int argc, char** argv, Options& options, std::string& complaint);

// True when the name stands for a standard stream (none given, or "-").
bool standard_stream(const char* name);

extern const char usage_text[];  // one line: the synopsis
extern const char help_text[];   // the synopsis and every option
}  // namespace batch
