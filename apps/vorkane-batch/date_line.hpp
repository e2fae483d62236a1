// One line of the batch input read as the program reads vorkane.in: the
// first free-form number of the line, by the program's scanner and decimal
// conversion; or a calendar date standing first on the line.
#pragma once

#include <cstddef>
#include <string>

#include "input_lines.hpp"

namespace batch {

// Reads the current line's first item into `date`, which starts as the
// program's date does, at 0, and stays so for a null value; the rest of the
// line is the caller's to pass over (InputLines::skip_rest). A line that begins (after spaces and
// tabs) with a calendar date followed by a space, tab, comma or the line's
// end gives that date's Julian date instead. False, with the text the
// program would report (or the calendar date's complaint) in `message`,
// when the scan fails.
bool read_date(InputLines& lines, long double& date, std::string& message);

// The same for a line held in memory, line[0..length-1], its line feed
// included when it has one; callable on any thread.
bool read_held_date(const char* line, size_t length, long double& date, std::string& message);

// A date of the command line: a calendar date, or a number as a line of
// the input holds it. False with a complaint.
bool date_from_text(const char* text, long double& date, std::string& complaint);

}  // namespace batch
