"""vorkane: heliocentric positions and velocities of the eight planets, Pluto
and the Moon from the DE440 ephemeris, bit for bit the 80-bit results of the
vorkane program, as numpy arrays.

    >>> import vorkane
    >>> with vorkane.Ephemeris("15502650.440") as eph:
    ...     state = eph.state("2451545.0")        # shape (10, 6), longdouble
    ...     states, status = eph.states(dates)    # shape (n, 10, 6) and (n,)

Rows are the bodies of vorkane.BODIES (Mercury ... Moon); columns x y z in
au and x' y' z' in au/day, relative to the Sun, on the ephemeris axes. Dates
are Julian dates (TDB): numpy longdouble, floats, decimal strings read by the
program's own scanner (every digit kept), calendar dates such as
"2000-01-01T12:00:00" (TDB, proleptic Gregorian), or two-part dates
(jd1, jd2). See help(vorkane.Ephemeris).

The work runs in the C library libvorkane with the interpreter's lock
released. vorkane.dask evaluates Dask arrays of dates on a cluster;
`python3 -m vorkane DATE` prints a table of the states at a date.
"""

from ._extended import X87_LONGDOUBLE
from .ephemeris import (BODIES, DATE_NOT_READ, DATE_OUT_OF_RANGE, OK, READ_FAILED,
                        RECORD_MISSING, RECORD_NOT_BRACKETING, Ephemeris, VorkaneError,
                        status_text)
from ._dates import calendar_to_julian_date

__version__ = "1.0.0"

__all__ = ["BODIES", "DATE_NOT_READ", "DATE_OUT_OF_RANGE", "Ephemeris", "OK", "READ_FAILED",
           "RECORD_MISSING", "RECORD_NOT_BRACKETING", "VorkaneError", "X87_LONGDOUBLE",
           "calendar_to_julian_date", "status_text"]
