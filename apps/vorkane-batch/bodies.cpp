// Body names of the command line.
#include "bodies.hpp"

#include <algorithm>
#include <cctype>

namespace batch {

// The table's order is the slot order: entry k is the body number that parse_bodies returns, and
// that body owns slots 6k to 6k + 5.
const char* const body_names[body_count] = {"mercury", "venus",  "earth",   "mars",  "jupiter",
                                            "saturn",  "uranus", "neptune", "pluto", "moon"};

namespace {

// Lowercases through unsigned char, so bytes above 127 reach tolower as valid values, then
// compares with each entry; -1 for no match, an empty name included.
int body_named(const std::string& name) {
    std::string lower;
    for (const char c : name)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int k = 0; k < body_count; ++k)
        if (lower == body_names[k]) return k;
    return -1;
}

std::string valid_names() {
    std::string all;
    for (int k = 0; k < body_count; ++k) all += std::string(k == 0 ? "" : ", ") + body_names[k];
    return all;
}

}  // namespace

bool parse_bodies(const char* list, std::vector<int>& bodies, std::string& complaint) {
    bodies.clear();
    const std::string text = list;
    size_t start = 0;
    for (;;) {
        // With no comma left, npos is clamped to text.size() so the last name runs to the end:
        // "earth,moon" gives "earth" (comma 5), then "moon" (start 6, comma 10).
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string name = text.substr(start, comma - start);
        const int body = body_named(name);
        if (body < 0 || std::find(bodies.begin(), bodies.end(), body) != bodies.end()) {
            complaint = (body < 0 ? "unknown body '" : "body named twice '") + name + "' (" +
                        valid_names() + ")";
            return false;
        }
        bodies.push_back(body);
        // An empty list or a trailing comma yields an empty name, which body_named rejects.
        if (comma == text.size()) return true;
        start = comma + 1;
    }
}

}  // namespace batch
