#!/usr/bin/python3
"""eph.states of the Python package against the C library's own loop
(vorkane_states called through ctypes) on the same 100,000 dates, in date
order and in random order, interleaved round by round and timed by the
process's CPU clock. The C loop runs twice: into result arrays it allocates
for the call, as eph.states must (the yardstick: 105 MB of fresh memory per
100,000 states, whose first touch costs page faults), and into arrays it
reuses from call to call. Prints the median rate of each and the ratios of
Python to the C loop per order.

    VORKANE_LIBRARY=build/lib/libvorkane.so PYTHONPATH=python \\
        /usr/bin/python3 bench/python_states.py [ROUNDS] [DATA-FILE]

Without DATA-FILE the dates fall in 256 records of random coefficients
written to a scratch file (the rate does not depend on their values)."""

import ctypes
import os
import sys
import tempfile
import time

import numpy as np

import vorkane
from vorkane._library import lib

FIRST_DATE = 2287184.5
RECORD_VALUES = 1138
RECORDS = range(5000, 5256)


def scratch_file(directory):
    path = os.path.join(directory, "15502650.440")
    random = np.random.default_rng(1)
    with open(path, "wb") as out:
        out.truncate(12556 * RECORD_VALUES * 8)
        for n in RECORDS:
            values = random.uniform(-1e8, 1e8, RECORD_VALUES)
            values[0] = FIRST_DATE + 32.0 * (n - 1)
            values[1] = values[0] + 32.0
            out.seek((n - 1) * RECORD_VALUES * 8)
            out.write(values.astype("<f8").tobytes())
    return path


def c_loop_fresh(eph, dates):
    rows = np.empty((len(dates), 66), dtype=np.longdouble)
    status = np.empty(len(dates), dtype=np.intc)
    c_loop(eph, dates, rows, status)
    return rows, status


def c_loop(eph, dates, rows, status):
    lib.vorkane_states(eph._handle, len(dates), dates.ctypes.data, rows.ctypes.data,
                       status.ctypes.data)


def timed(function):
    start = time.process_time()
    function()
    return time.process_time() - start


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    with tempfile.TemporaryDirectory() as directory:
        path = sys.argv[2] if len(sys.argv) > 2 else scratch_file(directory)
        random = np.random.default_rng(2)
        start = FIRST_DATE + 32.0 * (RECORDS[0] - 1)
        span = 32.0 * len(RECORDS)
        in_order = np.sort(start + span * random.random(100_000).astype(np.longdouble))
        orders = {"in order": in_order, "random order": random.permutation(in_order)}
        rows = np.empty((len(in_order), 66), dtype=np.longdouble)
        status = np.empty(len(in_order), dtype=np.intc)
        who = ("C fresh", "C reused", "Python")
        times = {(order, w): [] for order in orders for w in who}
        with vorkane.Ephemeris(path) as eph:
            for _ in range(rounds):
                for order, dates in orders.items():
                    times[order, "C fresh"].append(timed(lambda: c_loop_fresh(eph, dates)))
                    times[order, "C reused"].append(timed(lambda: c_loop(eph, dates, rows, status)))
                    times[order, "Python"].append(timed(lambda: eph.states(dates)))
                    assert (status == 0).all()
    for order in orders:
        fresh, reused, python = (np.median(times[order, w]) for w in who)
        print("%-13s k states/s: C loop %5.0f (reusing its arrays %5.0f), eph.states %5.0f;"
              " ratio %.3f (%.3f)" % (order, 100 / fresh, 100 / reused, 100 / python,
                                      fresh / python, reused / python))


if __name__ == "__main__":
    main()
