// The split of an extended real into its nearest binary64 and the rest, as
// vorkane_extended_pair documents it.
#pragma once

namespace vorkane_library {

void split_extended(long double x, double& hi, double& lo);

}  // namespace vorkane_library
