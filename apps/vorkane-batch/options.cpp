// The command line: options with their values, help, version and usage
// errors, in the conventions of vorkane-data.
#include "options.hpp"

#include <cstring>
#include <thread>

#include "bodies.hpp"
#include "calendar_date.hpp"
#include "date_line.hpp"
#include "platform/extended_real.hpp"

namespace batch {

// The synopsis alone, printed after a usage error's complaint; it repeats the first three lines of
// help_text, so a change to the options goes into both.
const char usage_text[] =
    "usage: vorkane-batch [-d DATA] [-o OUT] [--format text|csv|json|raw]\n"
    "                     [--bodies LIST] [--units au|km] [-j N] [--quiet]\n"
    "                     [INPUT | --from DATE --to DATE --step DAYS]\n";

const char help_text[] =
    "usage: vorkane-batch [-d DATA] [-o OUT] [--format text|csv|json|raw]\n"
    "                     [--bodies LIST] [--units au|km] [-j N] [--quiet]\n"
    "                     [INPUT | --from DATE --to DATE --step DAYS]\n"
    "For each date of INPUT, one a line, the 21 records vorkane.out holds after a\n"
    "run of vorkane with that date. A line vorkane would stop at is reported on\n"
    "standard error as \"vorkane-batch: line N: MESSAGE\" and skipped.\n"
    "  INPUT        the dates (default, or -: standard input)\n"
    "  -d DATA      the data file (default 15502650.440)\n"
    "  -o OUT       the output file (default, or -: standard output); never the\n"
    "               input or the data file\n"
    "  --format F   text: the 1567 bytes of vorkane.out (default); csv: a header,\n"
    "               then a row per date and body: jd,body,x,y,z,vx,vy,vz; json: an\n"
    "               object per date and line; raw: for each date the date then the\n"
    "               66 slots as 10-byte little-endian x87 extended reals (see\n"
    "               vorkane-batch(1)); csv and json numbers have 21 significant\n"
    "               digits and read back to the same extended reals\n"
    "  --bodies L   csv, json, raw: the bodies of the comma-separated list L, in\n"
    "               its order (mercury venus earth mars jupiter saturn uranus\n"
    "               neptune pluto moon; default: all)\n"
    "  --units U    csv, json, raw: au (au and au/day, default) or km (km and\n"
    "               km/day)\n"
    "  --from DATE, --to DATE, --step DAYS\n"
    "               instead of INPUT, the dates FROM + k * DAYS for k = 0, 1, ...\n"
    "               that do not pass TO; DAYS may be negative\n"
    "  A date, on a line of INPUT or in these options, is a Julian date (TDB) or\n"
    "  a calendar date YYYY-MM-DD[Thh:mm[:ss[.fffffffff]]] on the TDB scale, in\n"
    "  the proleptic Gregorian calendar.\n"
    "  -j N         evaluate and edit on N threads (default: the processors\n"
    "               available); the output is the same for every N\n"
    "  --quiet      no progress line (shown on a terminal when the amount of work\n"
    "               is known: a range, or an INPUT that is a file)\n"
    "  -h, --help   this text\n"
    "  --version    the version\n"
    "status: 0 every line done, 1 some lines reported, 2 wrong usage or a file\n"
    "that cannot be used\n";

namespace {

// An option's value, once: false with a complaint for a missing value or a
// second use.
bool take_value(int argc, char** argv, int& i, const char*& value, std::string& complaint) {
    // The value is the next argument, whatever it looks like, so "--step -1" takes "-1" as its
    // value and not as an option; i is advanced past it so the loop does not read it again.
    if (i + 1 >= argc) {
        complaint = std::string("option ") + argv[i] + " needs a value";
        return false;
    }
    value = argv[++i];
    return true;
}

bool format_named(const char* name, Format& format, std::string& complaint) {
    static const struct {
        const char* name;
        Format format;
    } formats[] = {
        {"text", Format::text}, {"csv", Format::csv}, {"json", Format::json}, {"raw", Format::raw}};
    // Names are matched exactly and case-sensitively: "CSV" is refused with the list of known
    // formats.
    for (const auto& f : formats) {
        if (std::strcmp(name, f.name) == 0) {
            format = f.format;
            return true;
        }
    }
    complaint = std::string("unknown format '") + name + "' (text, csv, json, raw)";
    return false;
}

bool units_named(const char* name, Units& units, std::string& complaint) {
    if (std::strcmp(name, "au") == 0) {
        units = Units::au;
    } else if (std::strcmp(name, "km") == 0) {
        units = Units::km;
    } else {
        complaint = std::string("unknown units '") + name + "' (au, km)";
        return false;
    }
    return true;
}

// An option's value, once: false with a complaint for a second use.
bool first_use(const std::string& option, bool& given, std::string& complaint) {
    if (given) {
        complaint = "option " + option + " given twice";
        return false;
    }
    given = true;
    return true;
}

// The most threads -j takes.
constexpr unsigned most_threads = 256;

bool threads_named(const char* text, unsigned& threads, std::string& complaint) {
    unsigned n = 0;
    // The loop stops once n passes 256, so a long run of digits such as "99999999999" stops at 999
    // and never overflows; "300" reaches 300 and is refused below.
    for (const char* c = text; *c != '\0' && n <= most_threads; ++c) {
        if (*c < '0' || *c > '9') {
            // Any non-digit, a sign included, sets n to 0, which the range check below refuses; an
            // empty text also leaves n at 0. Leading zeros are accepted: "008" gives 8.
            n = 0;
            break;
        }
        n = n * 10 + static_cast<unsigned>(*c - '0');
    }
    if (n < 1 || n > most_threads) {
        complaint = std::string("bad thread count '") + text + "' (1 to 256)";
        return false;
    }
    threads = n;
    return true;
}

// --from, --to and --step: all three or none, no INPUT with them, finite
// dates, and a step that leads from `from` to `to`.
bool range_checked(const Options& options, int range_options, std::string& complaint) {
    // No range option at all leaves the input as the source of dates, with nothing to check.
    if (range_options == 0) return true;
    // In the slots' number type (the software format where there is no x87 unit).
    using vkrt::program_real, vkrt::real;
    // The three values are compared in the slots' number type, so the checks see the same numbers
    // the range will step with.
    const real& from = program_real(options.range.from);
    const real& to = program_real(options.range.to);
    const real& step = program_real(options.range.step);
    const real zero = vkrt::number<real>(0.0L);
    if (range_options != 3) {
        complaint = "--from, --to and --step go together";
    } else if (options.input != nullptr) {
        complaint = "an INPUT and a date range together";
    } else if (step == zero || step != step || from - from != zero || to - to != zero ||
               step - step != zero) {
        complaint = "the date range needs finite dates and a step that is not zero";
    } else if ((to - from) / step < 0.0) {
        complaint = "the step leads away from --to";
    }
    return complaint.empty();
}

}  // namespace

// Null counts as standard too, so an Options whose input or output was never set reads standard
// input or writes standard output.
bool standard_stream(const char* name) { return name == nullptr || std::strcmp(name, "-") == 0; }

Request parse_arguments(int argc, char** argv, Options& options, std::string& complaint) {
    OutputForm& form = options.form;
    bool data_given = false;
    bool output_given = false;
    bool format_given = false;
    bool units_given = false;
    bool from_given = false;
    bool to_given = false;
    bool step_given = false;
    bool threads_given = false;
    bool options_ended = false;
    // Help and version return at once, so arguments after them are not checked; an error in an
    // argument before them is still reported first.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A lone "-" is one character long and so is never an option: it falls through to be the
        // input, which standard_stream then reads as standard input. After "--", every argument is
        // an input.
        const bool option = !options_ended && arg.size() > 1 && arg[0] == '-';
        if (option && (arg == "-h" || arg == "--help")) return Request::help;
        if (option && arg == "--version") return Request::version;
        if (option && arg == "--") {
            options_ended = true;
        } else if (option && (arg == "-d" || arg == "-o")) {
            // -d and -o share the code; the ternary picks the flag and the field, and first_use
            // runs before take_value so a second -d is refused before its value is read.
            if (!first_use(arg, arg == "-d" ? data_given : output_given, complaint) ||
                !take_value(argc, argv, i, arg == "-d" ? options.data : options.output, complaint))
                return Request::usage_error;
        } else if (option && (arg == "--format" || arg == "--bodies" || arg == "--units")) {
            const char* value = nullptr;
            // form.bodies_given serves as --bodies' given flag, so it also tells the output code
            // that the list replaced the default ten bodies.
            bool& given = arg == "--format"  ? format_given
                          : arg == "--units" ? units_given
                                             : form.bodies_given;
            if (!first_use(arg, given, complaint) || !take_value(argc, argv, i, value, complaint))
                return Request::usage_error;
            const bool known = arg == "--format"  ? format_named(value, form.format, complaint)
                               : arg == "--units" ? units_named(value, form.units, complaint)
                                                  : parse_bodies(value, form.bodies, complaint);
            if (!known) return Request::usage_error;
        } else if (option && (arg == "--from" || arg == "--to" || arg == "--step")) {
            const char* value = nullptr;
            bool& given = arg == "--from" ? from_given : arg == "--to" ? to_given : step_given;
            // --step goes through the same date reader as --from and --to, so it accepts a
            // Julian-date-style number; a calendar-looking step is refused first with a message
            // about days.
            long double& date = arg == "--from" ? options.range.from
                                : arg == "--to" ? options.range.to
                                                : options.range.step;
            if (!first_use(arg, given, complaint) || !take_value(argc, argv, i, value, complaint))
                return Request::usage_error;
            if (arg == "--step" && looks_like_calendar_date(value)) {
                complaint = std::string("bad step '") + value + "': a number of days";
                return Request::usage_error;
            }
            if (!date_from_text(value, date, complaint)) return Request::usage_error;
        } else if (option && arg == "--quiet") {
            options.quiet = true;
        } else if (option && arg == "-j") {
            const char* value = nullptr;
            if (!first_use(arg, threads_given, complaint) ||
                !take_value(argc, argv, i, value, complaint) ||
                !threads_named(value, options.threads, complaint))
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
    // The range flags are only counted here; range_checked refuses any count other than 0 or 3, so
    // range_given is set only for a complete range.
    const int range_options = (from_given ? 1 : 0) + (to_given ? 1 : 0) + (step_given ? 1 : 0);
    if (!range_checked(options, range_options, complaint)) return Request::usage_error;
    options.range_given = range_options == 3;
    if (!threads_given) {
        // hardware_concurrency may return 0 when unknown; that gives 1 thread, and more than 256
        // processors are clamped to 256, the same bound -j allows.
        const unsigned available = std::thread::hardware_concurrency();
        options.threads = available == 0 ? 1 : available > most_threads ? most_threads : available;
    }
    // Checked after the loop because --format may come after --bodies or --units.
    if (form.format == Format::text && (form.bodies_given || units_given)) {
        complaint = "--bodies and --units apply to csv, json and raw; text is the program's";
        return Request::usage_error;
    }
    return Request::run;
}

}  // namespace batch
