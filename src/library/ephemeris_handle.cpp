// The library's handles: the data file mapped, and their own polynomial
// arrays each, evaluated by the program's own evaluation straight from the
// record where it lies in the mapping. Where the program would end its run,
// a status is returned instead.
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "diagnostics/messages.hpp"
#include "ephemeris/constants.hpp"
#include "ephemeris/record_choice.hpp"
#include "ephemeris/state_evaluation.hpp"
#include "library/data_file.hpp"
#include "library/handle.hpp"
#include "library/record_prefetch.hpp"
#include "library/state_slots.hpp"
#include "library/x87_settings.hpp"
#include "platform/native_extended.hpp"
#include "vorkane.h"

extern "C" {

// Hands back a zeroed handle with the data file mapped into it. On every failure *eph is null and
// the result is an errno value or a VORKANE_ refusal from map_data_file.
int vorkane_open(const char* path, vorkane_ephemeris** eph) {
    if (eph == nullptr) return EINVAL;
    *eph = nullptr;
    // *eph was cleared first, so even a null path leaves the caller's pointer null.
    if (path == nullptr) return EINVAL;
    // A plain struct: zeroed memory is its initial state.
    auto* handle = static_cast<vorkane_ephemeris*>(std::calloc(1, sizeof(vorkane_ephemeris)));
    if (handle == nullptr) return ENOMEM;
    const int error = vorkane_library::map_data_file(path, &handle->file);
    // The handle is freed here and never reaches the caller, so a failed open needs no
    // vorkane_close.
    if (error != 0) {
        std::free(handle);
        return error;
    }
    *eph = handle;
    return 0;
}

// A null handle is ignored. The mapping is released before the memory, and the handle must not be
// used afterwards.
void vorkane_close(vorkane_ephemeris* eph) {
    if (eph == nullptr) return;
    vorkane_library::unmap_data_file(eph->file);
    std::free(eph);
}

// Returns a VORKANE_ status. On any failure the state array is left as it was, because every
// failing return in state_in_slots comes before its evaluation writes the slots.
int vorkane_state(vorkane_ephemeris* eph, long double date, long double state[66]) {
    if (eph == nullptr || state == nullptr) return VORKANE_INVALID_ARGUMENT;
    using vkrt::from_slot, vkrt::to_slot;
    // Where long double is the extended format itself, the caller's array serves as the slots.
    // Otherwise the date goes into a slot, is evaluated into local slots and is copied back only
    // on VORKANE_OK.
    if constexpr (vkrt::native_is_extended) {
        return vorkane_library::state_in_slots(eph, date, state);
    } else {
        long double slots[66];
        const int status = vorkane_library::state_in_slots(eph, to_slot(date), slots);
        if (status != VORKANE_OK) return status;
        for (int k = 0; k < 66; ++k) state[k] = from_slot(slots[k]);
        return status;
    }
}

// Date and record statuses take the program's own message texts. Any status not listed gets
// "Unknown status".
const char* vorkane_status_text(int status) {
    switch (status) {
    case VORKANE_OK: return "OK";
    case VORKANE_DATE_OUT_OF_RANGE: return vkrt::message(vkrt::Message::date_out_of_range).data();
    case VORKANE_RECORD_NOT_BRACKETING:
        return vkrt::message(vkrt::Message::record_not_bracketing).data();
    case VORKANE_RECORD_MISSING: return vkrt::message(vkrt::Message::record_missing).data();
    case VORKANE_READ_FAILED: return "Read of the data file failed";
    case VORKANE_INVALID_ARGUMENT: return "A null handle or state array";
    case VORKANE_NOT_A_REGULAR_FILE:
        return "Not a regular file (a FIFO, a device or a socket) and so no data file";
    case VORKANE_NOT_A_DATA_FILE:
        return "Not a data file (12556 records of 9104 bytes): vorkane-data convert makes one of a "
               "DE file or an SPK kernel";
    case VORKANE_SPK_KERNEL:
        return "An SPK kernel, not a data file: make one of it with vorkane-data convert -o "
               "15502650.440 KERNEL";
    case VORKANE_DE_FILE:
        return "A published DE file, not a data file: make one of it with vorkane-data convert -o "
               "15502650.440 FILE";
    default: return "Unknown status";
    }
}

}  // extern "C"
