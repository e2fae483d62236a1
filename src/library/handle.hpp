// What a handle (vorkane_ephemeris of the interface) holds: the mapped data
// file and the polynomial arrays of its evaluations.
#pragma once

#include <cstdint>

#include "library/data_file.hpp"

struct vorkane_ephemeris {
    vorkane_library::MappedDataFile file;
    int32_t last_record;        // the number of the record of the last call; 0 at first
    int32_t prefetched_record;  // a record asked for ahead of its call; 0 when none is
    long double tc[16];
    long double tcp[16];
};
