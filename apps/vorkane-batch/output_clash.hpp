// An output that would destroy what the run reads: the input or the data
// file, whatever names (links, hard links) they are given by.
#pragma once

#include <string>

#include "options.hpp"

namespace batch {

// Empty when the output may be written; otherwise the reason it may not.
// `input_fd` is the open input. Asked before anything is opened for writing.
std::string output_clash(const Options& options, int input_fd);

}  // namespace batch
