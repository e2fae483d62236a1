// libFuzzer target for the DAF reader and the conversion of SPK kernels:
// the bytes are written as a kernel and read as convert and check read it.
// A refusal must be a DataError; every record handed over lies on the grid.
#include <fcntl.h>
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scratch_dir.hpp"
#include "vorkane-data/data_error.hpp"
#include "vorkane-data/data_layout.hpp"
#include "vorkane-data/spk_convert.hpp"

namespace {

constexpr char kernel[] = "fuzz.bsp";

void write_kernel(const uint8_t* data, size_t size) {
    const int fd = ::open(kernel, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_support::enter_scratch_dir(argc, argv, "daf_read_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_kernel(data, size);
    try {
        vkdata::read_spk_kernel(kernel,
                                [](const double* values, int count, const vkdata::RecordOrigin&) {
                                    if (count != vkdata::body_values ||
                                        vkdata::grid_record_number(values[0], values[1]) == 0)
                                        std::abort();
                                });
    } catch (const vkdata::DataError&) {
    }
    std::FILE* sink = std::fopen("/dev/null", "w");
    if (sink == nullptr) std::abort();
    vkdata::report_spk_kernel(kernel, sink);
    std::fclose(sink);
    return 0;
}
