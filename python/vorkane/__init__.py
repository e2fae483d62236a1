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

Names:

    Ephemeris        an open data file; state(), states(), state_bytes(),
                     states_bytes(), spans(), close()
    BODIES           the ten bodies in the order of the rows: "Mercury",
                     "Venus", "Earth", "Mars" ... "Neptune" (the barycentres
                     of the planets' systems from Mars on), "Pluto", "Moon"
    OK (0), DATE_OUT_OF_RANGE (1), RECORD_NOT_BRACKETING (2),
    RECORD_MISSING (3), READ_FAILED (4)
                     the statuses of Ephemeris.states, the C library's
                     (READ_FAILED is no longer given: the file is mapped)
    DATE_NOT_READ (-1)
                     a date given as text that the program's scanner refused
    status_text      the text of a status
    VorkaneError     raised by Ephemeris.state for a date the program would
                     stop or fail on; its `status` says why
    X87_LONGDOUBLE   True where numpy's longdouble is the x87 80-bit format,
                     so that results are the library's bytes themselves
    calendar_to_julian_date
                     the exact Julian date of a calendar date (TDB)

The package needs libvorkane: it loads the file the environment variable
VORKANE_LIBRARY names, else the library installed with the package, else
the one on the system's library path.
"""

from ._extended import X87_LONGDOUBLE
from .ephemeris import (BODIES, DATE_NOT_READ, DATE_OUT_OF_RANGE, OK, READ_FAILED,
                        RECORD_MISSING, RECORD_NOT_BRACKETING, Ephemeris, VorkaneError,
                        status_text)
from ._dates import calendar_to_julian_date

__version__ = "1.1.1"

__all__ = ["BODIES", "DATE_NOT_READ", "DATE_OUT_OF_RANGE", "Ephemeris", "OK", "READ_FAILED",
           "RECORD_MISSING", "RECORD_NOT_BRACKETING", "VorkaneError", "X87_LONGDOUBLE",
           "calendar_to_julian_date", "status_text"]
