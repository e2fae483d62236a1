// Sequential formatted reading through the unit's buffer.
#include <unistd.h>
#include <cerrno>

#include "diagnostics/error_codes.hpp"
#include "diagnostics/messages.hpp"
#include "diagnostics/report.hpp"
#include "fileio/unit_table.hpp"

namespace vkrt {

Unit& begin_read(const Locus& where) {
    Unit& unit = connected_unit(where);
    if (unit.direction == Direction::write_only) {
        runtime_error(where, LIBERROR_BAD_ACTION, message(Message::read_from_write_only).data());
    }
    // A FIFO's first transfer fixes its direction: a read settles it as read-only before any byte
    // is taken.
    if (unit.fifo_pending) settle_fifo_direction(unit, Direction::read_only, where);
    return unit;
}

// Returns the next byte as 0 to 255, or -1 at the end; the buffer is refilled only when every byte
// in it has been taken.
int take_byte(Unit& unit) {
    if (unit.consumed == unit.fill) {
        // The end sticks: no read is tried again after one met it.
        if (unit.read_exhausted) return -1;
        ssize_t got;
        do {
            got = ::read(unit.fd, unit.buffer, unit.capacity);
        } while (got < 0 && errno == EINTR);
        if (got <= 0) {
            // A failed read is seen as the end of the file.
            unit.read_exhausted = true;
            unit.consumed = unit.fill = 0;
            return -1;
        }
        // Keeps the offset equal to the descriptor's position, which later writes count from.
        unit.offset += got;
        unit.fill = static_cast<size_t>(got);
        unit.consumed = 0;
    }
    // Through unsigned char, a byte 0xFF gives 255 rather than -1, the end marker.
    return static_cast<unsigned char>(unit.buffer[unit.consumed++]);
}

}  // namespace vkrt
