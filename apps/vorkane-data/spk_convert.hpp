// DE440 as an SPK kernel (de440.bsp, de440s.bsp): its type 2 segments read
// back into the records of the DE binary format, the geocentric Moon
// recovered from the Moon and the Earth about the Earth-Moon barycentre.
#pragma once

#include <cstdio>
#include <string>

#include "vorkane-data/de_layout.hpp"

namespace vkdata {

// Said on standard error and in the summaries of files made from a kernel.
inline constexpr const char* spk_difference_note =
    "files made from an SPK kernel may differ from ones made from the published DE file in "
    "the last bits of the Earth and the Moon (the kernel stores both about the Earth-Moon "
    "barycentre; the geocentric Moon is recovered from them)";

// Hands `handler` every 32-day record of the grid that all the bodies'
// segments cover whole, in date order: the dates, then items 1 to 11 as
// the DE files lay them out (818 values). Throws DataError, before any
// record is handed over, when the kernel is not DE440's: a body missing,
// another data type, frame, number of coefficients or sub-interval, or
// sub-intervals off the grid, naming what is missing.
void read_spk_kernel(const std::string& file, const RecordHandler& handler);

// For check: the kernel's segments with their spans, and the command that
// converts it or the reason it cannot be converted.
void report_spk_kernel(const std::string& file, std::FILE* out);

}  // namespace vkdata
