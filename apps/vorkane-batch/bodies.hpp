// The bodies of a state by name, in the order of the state's slots.
#pragma once

#include <string>
#include <vector>

namespace batch {

inline constexpr int body_count = 10;

// "mercury" to "moon": body k owns the slots 6k to 6k + 5 of a state.
extern const char* const body_names[body_count];

// The bodies of a comma-separated list of names (any case), in the order
// given. False with a complaint listing the valid names for an unknown or
// empty name or a body named twice.
bool parse_bodies(const char* list, std::vector<int>& bodies, std::string& complaint);

}  // namespace batch
