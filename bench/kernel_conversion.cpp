// The conversion of a whole DE440-shaped SPK kernel (14 segments, 12556
// records of the approximate demo data) against its yardstick, the
// conversion of the same records from the published DE binary format:
// three interleaved repetitions, the ratio of each.
//
//   build/bench/kernel_conversion DIR   (DIR: scratch room for about 350 MB)
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "support/de440_files.hpp"
#include "support/spk_kernel_writer.hpp"
#include "vorkane-data/convert.hpp"
#include "vorkane-data/data_layout.hpp"
#include "vorkane-data/demo_file.hpp"

namespace {

constexpr double emrat = 81.3005682214972154;
constexpr int repetitions = 3;

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void write_file(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
        std::fclose(f) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

// The kernel and the DE binary file of the same records.
void write_inputs(const std::string& kernel, const std::string& de_file) {
    std::vector<std::vector<double>> records;
    std::string de = testing_support::de_binary_header();
    for (int n = 1; n <= vkdata::record_count; ++n) {
        const auto record = vkdata::demo_record(n);
        records.emplace_back(record.begin(), record.begin() + testing_support::de440_ncoeff);
        de.append(reinterpret_cast<const char*>(record.data()),
                  testing_support::de440_ncoeff * sizeof(double));
    }
    write_file(de_file, de);
    de.clear();
    write_file(kernel, testing_support::de440_kernel(records, emrat));
}

double time_conversion(const std::string& input, const std::string& output) {
    const auto start = std::chrono::steady_clock::now();
    vkdata::convert_de_files({input}, output, false);
    return seconds_since(start);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kernel_conversion DIR\n");
        return 2;
    }
    const std::string kernel = std::string(argv[1]) + "/de440-demo.bsp";
    const std::string de_file = std::string(argv[1]) + "/linux_demo.440";
    const std::string output = std::string(argv[1]) + "/15502650.440";
    write_inputs(kernel, de_file);
    std::printf("%s (14 segments) against %s, 12556 records each\n", kernel.c_str(),
                de_file.c_str());
    for (int r = 1; r <= repetitions; ++r) {
        const double from_de = time_conversion(de_file, output);
        const double from_kernel = time_conversion(kernel, output);
        std::printf("repetition %d: DE file %.3f s, kernel %.3f s, ratio %.2f\n", r, from_de,
                    from_kernel, from_kernel / from_de);
    }
    return 0;
}
