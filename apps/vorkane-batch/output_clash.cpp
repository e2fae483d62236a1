// The output checked against the files the run reads, by file identity.
#include "output_clash.hpp"

#include <cstdint>

#include "platform/files.hpp"

namespace batch {

namespace {

// The identity of the output when it is a regular file (a device such as
// the null device may well be both input and output).
bool output_identity(const Options& options, vkrt::os::FileIdentity& identity) {
    int64_t size;
    if (standard_stream(options.output))
        return vkrt::os::regular_file(1) && vkrt::os::file_identity_and_size(1, identity, size);
    return vkrt::os::name_kind(options.output) == vkrt::os::NameKind::regular &&
           vkrt::os::name_identity(options.output, identity);
}

std::string quoted(const char* name) { return std::string("'") + name + "'"; }

}  // namespace

std::string output_clash(const Options& options, int input_fd) {
    vkrt::os::FileIdentity out;
    if (!output_identity(options, out)) return "";
    const std::string output =
        standard_stream(options.output) ? "standard output" : "output " + quoted(options.output);
    vkrt::os::FileIdentity data;
    if (vkrt::os::name_identity(options.data, data) && data == out)
        return output + " is the data file " + quoted(options.data);
    vkrt::os::FileIdentity in;
    int64_t size;
    if (vkrt::os::file_identity_and_size(input_fd, in, size) && in == out)
        return output + (standard_stream(options.input) ? " is standard input"
                                                        : " is the input " + quoted(options.input));
    return "";
}

}  // namespace batch
