"""python3 -m vorkane [-d FILE] DATE...: the states at each date as a table."""

import argparse
import sys

import numpy as np

from . import __version__, _dates
from .ephemeris import DATE_NOT_READ, Ephemeris, VorkaneError
from .table import table


def _arguments(argv):
    parser = argparse.ArgumentParser(
        prog="python3 -m vorkane",
        description="Print the positions and velocities relative to the Sun of the eight "
                    "planets, Pluto and the Moon at each DATE, as the program computes them.",
        epilog="DATE is a Julian date on the TDB scale (2451545.0, every digit kept) or a "
               "calendar date on the TDB scale (2000-01-01T12:00:00, proleptic Gregorian). "
               "Status: 0 done, 1 a date or the data file failed, 2 wrong usage.")
    parser.add_argument("dates", metavar="DATE", nargs="+")
    parser.add_argument("-d", "--data", metavar="FILE", default="15502650.440",
                        help="the data file (default: 15502650.440)")
    parser.add_argument("--version", action="version", version="vorkane " + __version__)
    return parser.parse_args(argv)


def main(argv=None):
    """Prints the table of each date of argv (default: the command line) and
    returns the exit status: 0, 1 when a date or the data file failed (the
    message on standard error), 2 for a usage error."""
    arguments = _arguments(argv)
    try:
        eph = Ephemeris(arguments.data)
    except OSError as error:
        print("python3 -m vorkane: %s: %s" % (arguments.data, error.strerror), file=sys.stderr)
        return 1
    except VorkaneError as error:  # not a data file: the message names the file and says why
        print("python3 -m vorkane: %s" % (error,), file=sys.stderr)
        return 1
    failed = False
    with eph:
        for i, date in enumerate(arguments.dates):
            try:
                date_bytes = _dates.text_to_bytes(date)
                state = eph.state_bytes(date)
            except (ValueError, VorkaneError) as error:
                print("python3 -m vorkane: %s: %s" % (date, error), file=sys.stderr)
                failed = True
                continue
            if i:
                sys.stdout.write("\n")
            sys.stdout.write(table(arguments.data, np.frombuffer(date_bytes, np.uint8), state))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
