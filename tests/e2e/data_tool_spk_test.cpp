// Conversion of SPK kernels written by the tests themselves, from synthetic
// records and from the DE440 excerpts, against the records they were made
// of; check's word on each kind of file; jplephem, where installed, as an
// independent reader of the kernels written.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/run_program.hpp"
#include "support/scratch_dir.hpp"
#include "support/spk_kernel_writer.hpp"

namespace spk_tests {

using testing_support::de440_kernel;
using testing_support::run_data_tool;
using testing_support::RunResult;
using testing_support::ScratchDir;

// Start of the record grid: record n runs from tmin + 32 × (n − 1) for 32 days, and both
// synthetic_record and expect_records rely on that.
constexpr double tmin = 2287184.5;
// Bytes per record of a converted file, which value_at reads as values of 8 bytes. The 12556
// records the tool reports therefore come to 114309824 bytes.
constexpr size_t out_record = 9104;
// Passed unchanged to every de440_kernel call in these tests.
constexpr double emrat = 81.3005682214972154;
constexpr int moon_first = 441, moon_last = 752;  // values of the geocentric Moon, from 1

// Record n as it would sit on the grid. For example, n = 5136 gives v[0] = 2287184.5 + 32 × 5135 =
// 2451504.5 and v[1] = 2451536.5. Values 3 to 818 are nonzero, and values 819 to 1018 stay zero,
// as expect_records demands of the output.
std::vector<double> synthetic_record(int n) {
    std::vector<double> v(1018, 0.0);
    v[0] = tmin + 32.0 * (n - 1);
    v[1] = v[0] + 32.0;
    // The division by 7 leaves most values without a short binary form, so every mantissa bit
    // counts in the bitwise comparison. The sign flips with i % 3.
    for (int i = 2; i < 818; ++i) v[i] = (n * 7919.0 + i * 104729.0) / 7.0 * (i % 3 ? -1 : 1);
    return v;
}

// Reads the 8 bytes in native order with no bounds check, so the caller must name a record and
// value inside the file.
double value_at(const std::string& file, int n, int i) {  // record n, value i, from 1
    double x;
    std::memcpy(&x, file.data() + (n - 1) * out_record + (i - 1) * 8, 8);
    return x;
}

// The 60 numbers of a vorkane.out, as binary64 values.
std::vector<double> states_of(const std::string& out) {
    std::vector<double> states;
    for (size_t r = 0; r < 20; ++r) {
        for (size_t f = 0; f < 3; ++f)
            states.push_back(std::strtod(out.substr(27 + 77 * r + 25 * f, 25).c_str(), nullptr));
    }
    return states;
}

// Items 1 to 9 and 11 bit for bit, the Moon within `ulps` units in the last
// place, the rest up to value 1018 zero.
void expect_records(const std::string& out, const std::vector<std::vector<double>>& records,
                    int ulps) {
    for (const std::vector<double>& r : records) {
        // The grid number comes back from the start date. For example, 2451504.5 gives (164320 /
        // 32) + 1 = 5136. The truncating cast is exact for starts on the grid.
        const int n = static_cast<int>((r[0] - tmin) / 32.0) + 1;
        for (int i = 1; i <= 818; ++i) {
            const double got = value_at(out, n, i);
            if (i < moon_first || i > moon_last) {
                // memcmp rather than ==, so that -0.0 and 0.0 differ and a NaN compares like any
                // other bit pattern.
                ASSERT_EQ(std::memcmp(&got, &r[i - 1], 8), 0) << "record " << n << " value " << i;
            } else {
                // The ulp is taken from the magnitude. For a zero expected value it is the
                // smallest subnormal, so a zero Moon value must come back as practically zero.
                const double ulp =
                    std::nextafter(std::fabs(r[i - 1]), INFINITY) - std::fabs(r[i - 1]);
                ASSERT_LE(std::fabs(got - r[i - 1]), ulps * ulp)
                    << "record " << n << " value " << i;
            }
        }
        // Values past 1018, where the tool puts its mark, are not checked here.
        for (int i = 819; i <= 1018; ++i) ASSERT_EQ(value_at(out, n, i), 0.0) << i;
    }
}

TEST(DataToolSpk, KernelGivesTheRecordsItWasMadeOf) {
    const std::vector<std::vector<double>> records = {
        synthetic_record(5136), synthetic_record(5137), synthetic_record(5138)};
    // The same records are written as a little-endian and as a big-endian kernel. Both must
    // convert to the same native values.
    for (const bool big_endian : {false, true}) {
        SCOPED_TRACE(big_endian ? "big-endian" : "little-endian");
        // A fresh directory on each pass, so the second conversion never finds the first one's
        // output.
        ScratchDir dir;
        dir.write("k.bsp", de440_kernel(records, emrat, {big_endian}));
        const RunResult run = run_data_tool(dir.path(), {"convert", "-o", "15502650.440", "k.bsp"});
        ASSERT_EQ(run.exit_status, 0) << run.err;
        EXPECT_NE(
            run.err.find("k.bsp: note: files made from an SPK kernel may differ from ones made "
                         "from the published DE file in the last bits of the Earth and the Moon"),
            std::string::npos)
            << run.err;
        // Records 5136 to 5138 run from 2451504.5 to 2451568.5 + 32 = 2451600.5.
        EXPECT_NE(
            run.out.find("3 of 12556 records present (JD 2451504.5 to 2451600.5)\nnote: files made "
                         "from an SPK kernel"),
            std::string::npos)
            << run.out;
        // The Moon may differ by up to 2 ulps. Everything else must match bit for bit.
        expect_records(dir.read("15502650.440"), records, 2);
        // check must report that the file came from a kernel, so the origin has to be kept in the
        // converted file.
        const RunResult check = run_data_tool(dir.path(), {"check", "15502650.440"});
        EXPECT_EQ(check.exit_status, 0);
        EXPECT_NE(
            check.out.find("dates covered: JD 2451504.5 to 2451600.5\nmade from: an SPK kernel\n"
                           "note: files made from an SPK kernel"),
            std::string::npos)
            << check.out;
    }
}

TEST(DataToolSpk, KernelsThatAreNotDe440sAreRefusedWithWhatIsMissing) {
    const std::vector<std::vector<double>> records = {synthetic_record(100)};
    // The expected message quotes these first 8 bytes as the file's kind.
    std::string pck = de440_kernel(records, emrat);
    pck.replace(0, 8, "DAF/PCK ");
    std::string wide = de440_kernel(records, emrat);
    // The largest int32, stored in native order at byte 12. The expected message reports it as NI.
    const int32_t huge = 2147483647;
    std::memcpy(wide.data() + 12, &huge, 4);  // NI
    std::string damaged = de440_kernel(records, emrat);
    damaged[699 + 8] = '\n';  // "\r\n" turned into "\n\n" on its way
    const struct {
        const char* name;
        std::string kernel;
        const char* message;
    } cases[] = {
        {"body missing", de440_kernel(records, emrat, {false, 5}),
         "k.bsp: not DE440's kernel: no segment for 5 (Jupiter barycentre) about 0 (solar-system "
         "barycentre)\n"},
        {"Earth missing", de440_kernel(records, emrat, {false, 399}),
         "no segment for 399 (Earth) about 3 (Earth-Moon barycentre)\n"},
        {"other data type", de440_kernel(records, emrat, {false, -1, 3}),
         "k.bsp: not DE440's kernel: segment 1 (1 (Mercury barycentre) about 0 (solar-system "
         "barycentre)): data type 3, not 2 (Chebyshev, position only)\n"},
        {"not a kernel", pck,
         "k.bsp: a DAF file of another kind ('DAF/PCK '), not an SPK kernel\n"},
        {"summaries wider than a record", wide,
         "k.bsp: not a sound DAF file: ND 2 and NI 2147483647\n"},
        {"damaged in transfer", damaged,
         "k.bsp: not a sound DAF file: the FTP validation string is damaged"},
        {"cut short", de440_kernel(records, emrat).substr(0, 5000), "do not lie in the file"},
    };
    // Each case puts an existing output in place first, so that a refusal can be seen to leave it
    // untouched.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        dir.write("k.bsp", c.kernel);
        dir.write("15502650.440", "old content");
        const RunResult run = run_data_tool(dir.path(), {"convert", "-o", "15502650.440", "k.bsp"});
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(dir.read("15502650.440"), "old content");
    }
}

// The date 2454250.75 (a reference output) from the excerpt's records, once
// through the DE file and once through a kernel made of the same records.
TEST(DataToolSpk, KernelOfTheExcerptsGivesTheStatesOfTheDeFile) {
    const std::string shared = testing_support::shared_data_dir();
    // Without the shared data directory the test is skipped.
    if (shared.empty()) GTEST_SKIP() << "DE440 excerpts absent";
    const std::string excerpt = shared + "/de440-excerpt/p2007.440";
    const std::string bytes = testing_support::read_file(excerpt);
    std::vector<std::vector<double>> records;
    // Starts past the excerpt's two header records of 8144 bytes. Each following 8144 bytes is one
    // record of 1018 values, and the loop condition drops any partial tail.
    for (size_t at = 2 * 8144; at + 8144 <= bytes.size(); at += 8144) {
        records.emplace_back(1018);
        std::memcpy(records.back().data(), bytes.data() + at, 8144);
    }
    ScratchDir de, spk;
    spk.write("de440.bsp", de440_kernel(records, emrat));
    // The DE excerpt is converted in one directory and the kernel of its records in the other,
    // each to the same output name.
    ASSERT_EQ(run_data_tool(de.path(), {"convert", "-o", "15502650.440", excerpt}).exit_status, 0);
    ASSERT_EQ(run_data_tool(spk.path(), {"convert", "-o", "15502650.440", "de440.bsp"}).exit_status,
              0);
    // A wider Moon tolerance, 4 ulps, than for the synthetic records.
    expect_records(spk.read("15502650.440"), records, 4);
    std::vector<double> states[2];
    // states[0] comes from the DE file and states[1] from the kernel. Both runs use the same date.
    for (int k = 0; k < 2; ++k) {
        const ScratchDir& dir = k == 0 ? de : spk;
        dir.write("vorkane.in", "2454250.75\n");
        ASSERT_EQ(testing_support::run_vorkane(dir.path()).exit_status, 0);
        states[k] = states_of(dir.read("vorkane.out"));
    }
    // The DE route must reproduce the reference output byte for byte. The kernel route is only
    // held to 1e-15 per number below.
    EXPECT_TRUE(de.read("vorkane.out") ==
                testing_support::read_file(shared + "/reference/2454250.75.out"));
    // 20 lines of 3 numbers.
    ASSERT_EQ(states[1].size(), 60u);
    for (size_t i = 0; i < 60; ++i)
        EXPECT_NEAR(states[1][i], states[0][i], 1e-15) << "slot " << i + 1;
}

// jplephem (python3-jplephem) reads the kernel written and agrees with the
// program's heliocentric states.
TEST(DataToolSpk, JplephemReadsTheKernelAndAgreesWithTheProgram) {
    // std::system returns nonzero when python3 is absent or the import fails, and the test is then
    // skipped.
    if (std::system("/usr/bin/python3 -c 'import jplephem' 2>/dev/null") != 0) {
        GTEST_SKIP() << "python3-jplephem not installed";
    }
    ScratchDir dir;
    // These records cover 2451536.5 to 2451600.5. The date 2451580.3125 falls in record 5138,
    // which starts at 2451568.5.
    const std::vector<std::vector<double>> records = {synthetic_record(5137),
                                                      synthetic_record(5138)};
    dir.write("k.bsp", de440_kernel(records, emrat));
    ASSERT_EQ(run_data_tool(dir.path(), {"convert", "-o", "15502650.440", "k.bsp"}).exit_status, 0);
    dir.write("vorkane.in", "2451580.3125\n");
    ASSERT_EQ(testing_support::run_vorkane(dir.path()).exit_status, 0);
    // Earth and Moon are built as the Earth–Moon barycentre (3) plus their offsets from it, and
    // the other bodies are taken about 0. Every state has the Sun subtracted and is divided by the
    // same au. The order 1, 2, Earth, 4 to 9, Moon gives ten lines of six numbers, matched slot by
    // slot against vorkane.out.
    const std::string script =
        "import sys\n"
        "from jplephem.spk import SPK\n"
        "k = SPK.open(sys.argv[1]); au = 149597870.7; jd = 2451580.3125\n"
        "def state(t, c):\n"
        "    p, v = k[c, t].compute_and_differentiate(jd)\n"
        "    return list(p), list(v)\n"
        "def add(a, b): return [x + y for x, y in zip(a, b)]\n"
        "def sub(a, b): return [x - y for x, y in zip(a, b)]\n"
        "sun = state(10, 0)\n"
        "emb = state(3, 0); moon = state(301, 3); earth = state(399, 3)\n"
        "bodies = [state(b, 0) for b in (1, 2)] + [tuple(map(add, emb, earth))]\n"
        "bodies += [state(b, 0) for b in range(4, 10)] + [tuple(map(add, emb, moon))]\n"
        "for p, v in bodies:\n"
        "    print(' '.join(repr(x / au) for x in sub(p, sun[0]) + sub(v, sun[1])))\n";
    dir.write("read.py", script);
    // Changing into the directory lets the script open k.bsp by its bare name.
    const std::string command =
        "cd '" + dir.path() + "' && /usr/bin/python3 read.py k.bsp > states.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<double> program = states_of(dir.read("vorkane.out"));
    const std::string text = dir.read("states.txt");
    std::vector<double> reader;
    // strtod skips whitespace, newlines included. At the trailing newline the conversion fails,
    // yet 0.0 is still pushed before the break, so reader ends one longer than the numbers
    // printed; hence ASSERT_GE below.
    for (const char* at = text.c_str(); *at;) {
        char* end;
        reader.push_back(std::strtod(at, &end));
        if (end == at) break;
        at = end;
    }
    ASSERT_GE(reader.size(), 60u) << text;
    // A looser bound than the 1e-15 used between the tool's own two routes, since the reader here
    // computes independently.
    for (size_t i = 0; i < 60; ++i) EXPECT_NEAR(reader[i], program[i], 1e-12) << "slot " << i + 1;
}

}  // namespace spk_tests
