// A value as the program writes it into its output file: one G25.16 field
// of the program's own output editor, with the program's settings (a minus
// sign only, a negative zero keeping it, zero in fixed form). The editor's
// thresholds are compared on the x87 as the program sets it up.
#include <cstring>

#include "library/x87_settings.hpp"
#include "textio/g_editor.hpp"
#include "vorkane.h"

extern "C" void vorkane_edit_value(const unsigned char value[10], char field[26]) {
    [[maybe_unused]] const vorkane_library::ExtendedPrecisionScope precision;
    long double x = 0.0L;
    std::memcpy(&x, value, 10);
    const vkrt::EditSettings settings{false, true, true};
    vkrt::edit_g(x, 25, 16, settings, field);
    field[25] = '\0';
}
