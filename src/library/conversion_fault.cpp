// The decimal conversion guards the capacity of its big integers with an
// internal error, which in the program is a report on standard error. The
// library writes no reports: should the guard ever fire, it aborts. Compiled
// with the library's copy of the scanner, into its namespace (see
// CMakeLists.txt), so the program's report is never displaced.
#include <cstdlib>

#include "diagnostics/report.hpp"

namespace vkrt {

void internal_error(const Locus*, const char*) { std::abort(); }

}  // namespace vkrt
