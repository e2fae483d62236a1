// The show command: the program's output file vorkane.out, or the batch
// command's text output (one such block per date), as labelled tables for
// people.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace vkdata {

// Writes on `out` for each date of the file in turn, or for the dates equal
// to `date` as the file writes them: the date (Julian date and calendar
// date, TDB) and, for each body, its position, distance from the Sun,
// velocity and speed, the coordinates as the file writes them. Throws
// DataError, before writing anything, when the file cannot be read, is not
// a well-formed output (blocks of 21 records ended by CR LF, one field of 25
// characters and then twenty records of three, each field a number as the
// program writes it), or holds no date equal to `date`.
//
// A single output named vorkane.out whose date is not the one its
// vorkane.in asks for is an earlier output: a warning on `warnings` says so.
void show_output_file(const std::string& file, const std::optional<long double>& date,
                      std::FILE* out, std::FILE* warnings);

}  // namespace vkdata
