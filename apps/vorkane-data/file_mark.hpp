// The mark the tool leaves in each record it writes, in values 1019 to 1138,
// which the program never reads and DE440's records do not fill: what the
// record was made from.
#pragma once

namespace vkdata {

enum class Origin { published_de, spk_kernel, approximate };

// What a record's values 1019 to 1138 say about it.
enum class Mark { unmarked, published_de, spk_kernel, approximate, foreign };

inline constexpr int mark_first_value = 1019;  // counted from 1

// Writes the mark of `origin` into values 1019 to 1138 of `record`.
void write_mark(Origin origin, double* record);

// Reads them: all zero (unmarked, as from earlier versions of the tool), one
// of the tool's marks, or anything else (foreign).
Mark read_mark(const double* record);

// "a published DE file", "an SPK kernel", ...
const char* mark_text(Mark mark);

}  // namespace vkdata
