// libFuzzer target for the parser of vorkane-data show: the bytes are one
// block of an output file. A refusal must be a DataError; an accepted block
// holds 61 fields, each of which reads back the same from its own text
// placed as the program places it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "vorkane-data/data_error.hpp"
#include "vorkane-data/output_field.hpp"
#include "vorkane-data/output_file.hpp"

namespace {

// The text of an accepted field, placed back in its 25 characters.
std::string placed(const vkdata::OutputField& field, std::string_view original) {
    const size_t trailing = original.size() - original.find_last_not_of(' ') - 1;
    return std::string(25 - trailing - field.text.size(), ' ') + field.text +
           std::string(trailing, ' ');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Single fields first: the grammar on its own.
    if (size >= 25) {
        vkdata::OutputField field;
        if (vkdata::parse_output_field(bytes.substr(0, 25), field)) {
            vkdata::OutputField again;
            const std::string text = placed(field, bytes.substr(0, 25));
            if (text != bytes.substr(0, 25) || !vkdata::parse_output_field(text, again))
                std::abort();
            if (!(again.value == field.value ||
                  (std::isnan(again.value) && std::isnan(field.value))))
                std::abort();
        }
    }
    try {
        const auto fields = vkdata::parse_output_block(bytes, 0, true, "fuzz.out");
        if (fields.size() != vkdata::output_block_fields) std::abort();
    } catch (const vkdata::DataError&) {
    }
    return 0;
}
