// The decimal conversion guards the capacity of its big integers with an
// internal error, which in the program is a report on standard error. The
// library writes no reports: should the guard ever fire, it aborts. The
// program's own report is linked ahead of this file and keeps its place.
#include <cstdlib>

#include "diagnostics/report.hpp"

namespace vkrt {

void internal_error(const Locus*, const char*) { std::abort(); }

}  // namespace vkrt
