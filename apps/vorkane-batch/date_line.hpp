// One line of the batch input read as the program reads vorkane.in: the
// first free-form number of the line, by the program's scanner and decimal
// conversion.
#pragma once

#include <string>

#include "input_lines.hpp"

namespace batch {

// Reads the current line's first item into `date`, which starts as the
// program's date does, at 0, and stays so for a null value; the scanner
// takes the rest of the line too. False, with the text the program would
// report in `message`, when the scan fails.
bool read_date(InputLines& lines, long double& date, std::string& message);

}  // namespace batch
