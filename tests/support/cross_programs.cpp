/*
 * Chooses how the end-to-end tests launch programs. Environment variables name a Windows or ARM
 * cross-build folder, and exec_program puts wine before a .exe name, or qemu-aarch64 before a
 * 64-bit ARM ELF when ARM programs are selected.
 */
#include "support/cross_programs.hpp"

#include <unistd.h>
#include <cstdlib>
#include <fstream>

namespace testing_support {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable reads as empty, which the *_programs checks treat as not selected.
    return value != nullptr ? value : "";
}

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// An ELF file for 64-bit ARM (e_machine 183), wherever it lies: the tests
// also run copies of the programs.
bool arm_executable(const std::string& path) {
    unsigned char header[20] = {};
    std::ifstream file(path, std::ios::binary);
    // A file shorter than 20 bytes, or one that cannot be opened, counts as not ARM.
    if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    // Bytes 18 and 19 hold e_machine little-endian, so 183 appears as 183 then 0.
    return header[0] == 0x7f && header[1] == 'E' && header[2] == 'L' && header[3] == 'F' &&
           header[18] == 183 && header[19] == 0;
}

}  // namespace

std::string windows_build_dir() { return environment("VORKANE_WINDOWS_BUILD"); }

bool windows_programs() { return !windows_build_dir().empty(); }

std::string arm_build_dir() { return environment("VORKANE_ARM_BUILD"); }

bool arm_programs() { return !arm_build_dir().empty(); }

void exec_program(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    // With a prefix, argv[0] is the emulator, so execvp looks it up on PATH and passes the program
    // as its first argument.
    if (ends_with(program, ".exe")) argv.push_back(const_cast<char*>("wine"));
    if (arm_programs() && arm_executable(program))
        argv.push_back(const_cast<char*>("qemu-aarch64"));
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    // execvp needs the null terminator; the pointers borrow from program and arguments, which live
    // until exec replaces the process.
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

}  // namespace testing_support
