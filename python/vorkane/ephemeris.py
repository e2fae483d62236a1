"""vorkane.Ephemeris: one open data file and the states of its dates."""

import ctypes
import os
import threading

import numpy as np

from . import _dates, _extended
from ._library import lib

BODIES = ("Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune",
          "Pluto", "Moon")

# The statuses of the library, and one of this package's own.
OK = 0
DATE_OUT_OF_RANGE = 1
RECORD_NOT_BRACKETING = 2
RECORD_MISSING = 3
READ_FAILED = 4
DATE_NOT_READ = -1  # a date given as text that the scanner refused

_SLOTS = 66


def status_text(status):
    """The text of a status: for the date range, the bracket test and a
    missing record, the words the program stops or fails with."""
    if status == DATE_NOT_READ:
        return "The date could not be read"
    return lib.vorkane_status_text(int(status)).decode("utf-8", "replace")


class VorkaneError(ValueError):
    """A date the program would stop or fail on. `status` is the status
    (see vorkane.status_text), the message the program's own text."""

    def __init__(self, status, message):
        super().__init__(message)
        self.status = status


class Ephemeris:
    """An open data file in the program's layout (15502650.440).

    Ephemeris(path="15502650.440") opens it for reading (OSError when it
    cannot); use it in a `with` statement or call close(). One Ephemeris is
    used by one thread at a time (calls from several threads take turns);
    threads with an Ephemeris each run side by side, the interpreter's lock
    being released during every evaluation.

    Dates are Julian dates on the TDB scale in any of these forms: numpy
    longdouble values or arrays, Python floats and integers, Fractions and
    Decimals, strings (decimal numbers read by the program's own scanner,
    every digit kept, or calendar dates such as "2000-01-01T12:00:00" on the
    TDB scale, proleptic Gregorian), and two-part dates (jd1, jd2) as a tuple,
    whose sum is formed once in the 80-bit format. Lists and arrays of dates
    give one result per date, in their shape.

    Results are numpy longdouble arrays holding exactly the bits of the
    program (positions in au, velocities in au/day, relative to the Sun, on
    the ephemeris axes; rows in the order of vorkane.BODIES). Where numpy's
    longdouble is not the x87 80-bit format the values are converted exactly
    when it has at least 64 significand bits (binary128) and rounded to
    binary64 where it is binary64; state_bytes gives every bit everywhere.
    """

    def __init__(self, path="15502650.440"):
        self._handle = ctypes.c_void_p()
        self._lock = threading.Lock()
        self.path = os.fspath(path)
        encoded = os.fsencode(self.path)
        if b"\0" in encoded:
            raise ValueError("embedded null byte in the path %r" % (self.path,))
        error = lib.vorkane_open(encoded, ctypes.byref(self._handle))
        if error > 0:
            raise OSError(error, os.strerror(error), self.path)
        if error < 0:  # not a data file: the refusal says what it is
            raise VorkaneError(error, "%s: %s" % (self.path, status_text(error)))

    def close(self):
        """Closes the data file; the Ephemeris is of no further use."""
        with self._lock:
            if self._handle:
                lib.vorkane_close(self._handle)
                self._handle = ctypes.c_void_p()

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def __del__(self):
        handle = getattr(self, "_handle", None)
        if handle and lib is not None:
            lib.vorkane_close(handle)

    def __repr__(self):
        return "vorkane.Ephemeris(%r)%s" % (self.path, "" if self._handle else " (closed)")

    def state(self, date):
        """The state at one date: longdouble array of shape (10, 6), each row
        x y z (au) x' y' z' (au/day) of a body of vorkane.BODIES. Raises
        VorkaneError with the program's text (for example "Date out of fund
        de440 (1549.12.21 - 2650.01.25)") for a date it would stop on."""
        return self._states_of(_one_date(date), raising=True)[0]

    def states(self, dates):
        """The states at many dates: (states, status). For dates of shape S,
        states has shape S + (10, 6), dtype longdouble, and status shape S,
        dtype int32: 0 for a date evaluated, otherwise the reason (see
        vorkane.status_text); a failed date's states are NaN, and one bad date
        does not lose the others. states is a view of the library's rows of
        66 slots without the Sun's six zeros: nothing is copied."""
        return self._states_of(_dates.batch(dates))

    def _states_of(self, batch, raising=False):
        if batch.dates is not None:
            rows, status = self._evaluate_longdouble(batch)
        else:
            rows, status = self._evaluate_pairs(batch)
        states = rows.reshape(batch.shape + (11, 6))[..., :10, :]
        status = status.reshape(batch.shape)
        if raising:
            self._raise_for(status, batch)
        bad = status != OK
        if bad.any():
            states[bad] = np.nan
        return states, status

    def spans(self):
        """The dates the file holds: a list of (first, last) Julian dates, one
        pair for each run of records that are not all zero."""
        with self._lock:
            count = lib.vorkane_spans(self._handle, None, 0)
            spans = np.zeros((count, 2), dtype=np.float64)
            if count:
                lib.vorkane_spans(self._handle, spans.ctypes.data, count)
        return [(float(first), float(last)) for first, last in spans]

    def _raise_for(self, status, batch):
        status = int(np.asarray(status).reshape(-1)[0])
        if status == OK:
            return
        if status in (RECORD_MISSING, RECORD_NOT_BRACKETING):
            # A record the file does not hold, or one of zeros that no input
            # covered when it was made: say which dates it does hold.
            held = ", ".join("%.1f to %.1f" % span for span in self.spans()) or "no dates"
            raise VorkaneError(status, "no data for JD %s: the file holds JD %s"
                               % (_date_text(batch), held))
        raise VorkaneError(status, status_text(status))

    def state_bytes(self, date):
        """The state at one date as the 10 value bytes of each slot (the x87
        layout, little-endian): uint8 array of shape (10, 6, 10). Raises
        VorkaneError as state() does."""
        batch = _one_date(date)
        values, status = self._bytes_of(batch)
        self._raise_for(status, batch)
        return values

    def states_bytes(self, dates):
        """states() with each value as its 10 bytes: (values, status), values
        uint8 of shape S + (10, 6, 10), zero for a failed date."""
        return self._bytes_of(_dates.batch(dates))

    def _bytes_of(self, batch):
        jd1, jd2 = _pairs_of(batch)
        n = batch.size
        values = np.zeros((n, _SLOTS, _extended.VALUE_BYTES), dtype=np.uint8)
        status = np.empty(n, dtype=np.intc)
        with self._lock:
            self._check_open()
            lib.vorkane_states_bytes(self._handle, n, jd1.ctypes.data, jd2.ctypes.data,
                                     values.ctypes.data, status.ctypes.data)
        _mark_failed(batch, status)
        values = values.reshape(batch.shape + (11, 6, _extended.VALUE_BYTES))[..., :10, :, :]
        status = status.reshape(batch.shape).astype(np.int32)
        values[status != OK] = 0
        return np.ascontiguousarray(values), status

    def _check_open(self):
        if not self._handle:
            raise ValueError("the Ephemeris is closed")

    def _evaluate_longdouble(self, batch):
        n = batch.size
        rows = np.empty((n, _SLOTS), dtype=np.longdouble)
        status = np.empty(n, dtype=np.intc)
        with self._lock:
            self._check_open()
            lib.vorkane_states(self._handle, n, batch.dates.ctypes.data, rows.ctypes.data,
                               status.ctypes.data)
        _mark_failed(batch, status)
        return rows, status.astype(np.int32, copy=False)

    def _evaluate_pairs(self, batch):
        n = batch.size
        hi = np.empty((n, _SLOTS))
        lo = np.empty((n, _SLOTS))
        status = np.empty(n, dtype=np.intc)
        with self._lock:
            self._check_open()
            lib.vorkane_states_pairs(self._handle, n, batch.jd1.ctypes.data,
                                     batch.jd2.ctypes.data, hi.ctypes.data, lo.ctypes.data,
                                     status.ctypes.data)
        _mark_failed(batch, status)
        return hi.astype(np.longdouble) + lo, status.astype(np.int32, copy=False)


def _one_date(date):
    batch = _dates.batch(date)
    if batch.size != 1:
        raise TypeError("state() takes one date; states() takes many")
    if batch.failed:
        raise VorkaneError(DATE_NOT_READ, batch.failed[0])
    batch.shape = ()
    return batch


def _pairs_of(batch):
    if batch.jd1 is not None:
        return batch.jd1, batch.jd2
    # Every date is the exact sum of its nearest binary64 and the rest.
    hi = batch.dates.astype(np.float64)
    lo = (batch.dates - hi).astype(np.float64)
    return hi, lo


def _mark_failed(batch, status):
    for index in batch.failed:
        status[index] = DATE_NOT_READ


def _date_text(batch):
    if batch.dates is not None:
        return np.format_float_positional(np.asarray(batch.dates).reshape(-1)[0], trim="-")
    jd1 = np.asarray(batch.jd1).reshape(-1)[0]
    jd2 = np.asarray(batch.jd2).reshape(-1)[0] if batch.jd2 is not None else 0.0
    return np.format_float_positional(np.longdouble(jd1) + np.longdouble(jd2), trim="-")
