/*
 * Manages a fresh temporary directory for one test, with helpers that read, write and test for
 * files in it by name. The constructor makes the directory with a unique name, and the destructor
 * deletes it with everything inside. read_file and write_file work on any path and throw on
 * failure.
 */
#include "support/scratch_dir.hpp"

#include <sys/stat.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorkane-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    ::chmod(path_.c_str(), 0777);  // reachable by an unprivileged child
}

// Permissions are widened first so that remove_all can enter directories a test made unreadable.
// Errors are ignored, as a destructor must not throw.
ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void ScratchDir::write(const std::string& name, const std::string& bytes) const {
    write_file(file(name), bytes);
}

std::string ScratchDir::read(const std::string& name) const { return read_file(file(name)); }

bool ScratchDir::exists(const std::string& name) const {
    struct stat st;
    // lstat does not follow links, so a dangling symbolic link counts as existing.
    return ::lstat(file(name).c_str(), &st) == 0;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream state is checked after the write, so a failed open or a short write both throw.
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace testing_support
