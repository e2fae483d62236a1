// The split of an extended real into its nearest binary64 and the rest, as
// vorkane_extended_pair documents it.
#pragma once

namespace vorkane_library {

// slot: the ten bytes of an extended real in a long double's slot.
void split_extended(const long double& slot, double& hi, double& lo);

}  // namespace vorkane_library
