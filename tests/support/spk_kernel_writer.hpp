// Small SPK kernels written the way DE440's is laid out, from records in
// the DE binary layout: 14 type 2 segments (the system barycentres 1 to 9
// and the Sun about 0, the Moon and the Earth about the Earth-Moon
// barycentre, and zero segments for 199 about 1 and 299 about 2).
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct KernelOptions {
    bool big_endian = false;
    int omitted_target = -1;  // a segment left out
    int data_type = 2;        // written into every summary
};

// `records`: consecutive 32-day DE440 records (at least 818 values each,
// the start date first); `emrat`: the Earth-Moon mass ratio that splits the
// geocentric Moon into the Moon and the Earth about their barycentre.
std::string de440_kernel(const std::vector<std::vector<double>>& records, double emrat,
                         const KernelOptions& options = {});

}  // namespace testing_support
