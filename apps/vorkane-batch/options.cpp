// The command line: options with their values, help, version and usage
// errors, in the conventions of vorkane-data.
#include "options.hpp"

#include <cstring>

namespace batch {

const char usage_text[] = "usage: vorkane-batch [-d DATA] [-o OUT] [--format text|raw] [INPUT]\n";

const char help_text[] =
    "usage: vorkane-batch [-d DATA] [-o OUT] [--format text|raw] [INPUT]\n"
    "For each date of INPUT, one a line, the 21 records vorkane.out holds after a\n"
    "run of vorkane with that date. A line vorkane would stop at is reported on\n"
    "standard error as \"vorkane-batch: line N: MESSAGE\" and skipped.\n"
    "  INPUT        the dates (default, or -: standard input)\n"
    "  -d DATA      the data file (default 15502650.440)\n"
    "  -o OUT       the output file (default, or -: standard output); never the\n"
    "               input or the data file\n"
    "  --format F   text: the 1567 bytes of vorkane.out (default); raw: for each\n"
    "               date 670 bytes, the date then the 66 slots as 10-byte\n"
    "               little-endian x87 extended reals (see vorkane-batch(1))\n"
    "  -h, --help   this text\n"
    "  --version    the version\n"
    "status: 0 every line done, 1 some lines reported, 2 wrong usage or a file\n"
    "that cannot be used\n";

namespace {

// An option's value, once: false with a complaint for a missing value or a
// second use.
bool take_value(int argc, char** argv, int& i, const char*& value, std::string& complaint) {
    if (i + 1 >= argc) {
        complaint = std::string("option ") + argv[i] + " needs a value";
        return false;
    }
    value = argv[++i];
    return true;
}

bool format_named(const char* name, Format& format, std::string& complaint) {
    if (std::strcmp(name, "text") == 0) {
        format = Format::text;
    } else if (std::strcmp(name, "raw") == 0) {
        format = Format::raw;
    } else {
        complaint = std::string("unknown format '") + name + "' (text, raw)";
        return false;
    }
    return true;
}

}  // namespace

bool standard_stream(const char* name) { return name == nullptr || std::strcmp(name, "-") == 0; }

Request parse_arguments(int argc, char** argv, Options& options, std::string& complaint) {
    bool data_given = false;
    bool output_given = false;
    bool format_given = false;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool option = !options_ended && arg.size() > 1 && arg[0] == '-';
        if (option && (arg == "-h" || arg == "--help")) return Request::help;
        if (option && arg == "--version") return Request::version;
        if (option && arg == "--") {
            options_ended = true;
        } else if (option && (arg == "-d" || arg == "-o")) {
            bool& given = arg == "-d" ? data_given : output_given;
            if (given) {
                complaint = "option " + arg + " given twice";
                return Request::usage_error;
            }
            given = true;
            if (!take_value(argc, argv, i, arg == "-d" ? options.data : options.output, complaint))
                return Request::usage_error;
        } else if (option && arg == "--format") {
            const char* name = nullptr;
            if (format_given) {
                complaint = "option " + arg + " given twice";
                return Request::usage_error;
            }
            format_given = true;
            if (!take_value(argc, argv, i, name, complaint) || !format_named(name, options.format, complaint))
                return Request::usage_error;
        } else if (option) {
            complaint = "unknown option " + arg;
            return Request::usage_error;
        } else if (options.input != nullptr) {
            complaint = "more than one input";
            return Request::usage_error;
        } else {
            options.input = argv[i];
        }
    }
    return Request::run;
}

}  // namespace batch
