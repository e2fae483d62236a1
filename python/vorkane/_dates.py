"""Dates as callers give them, made ready for the library: numpy longdouble
values or arrays, Python floats and integers, Fractions and Decimals,
decimal strings (read by the program's own scanner and conversion, so that
no digit is lost), calendar dates on the TDB scale ("2000-01-01T12:00:00",
proleptic Gregorian, converted exactly), and two-part dates (jd1, jd2)."""

import ctypes
import decimal
import numbers
import re
from fractions import Fraction

import numpy as np

from . import _extended
from ._library import lib

_CALENDAR = re.compile(
    r"([+-]?\d{4,})-(\d\d)-(\d\d)(?:[T ](\d\d):(\d\d)(?::(\d\d(?:\.\d+)?))?)?(?:\s*TDB)?")


def julian_day_number(year, month, day):
    """The Julian day number of a proleptic Gregorian date (the day that
    begins at noon of that date), in integer arithmetic."""
    a = (14 - month) // 12
    y = year + 4800 - a
    m = month + 12 * a - 3
    return day + (153 * m + 2) // 5 + 365 * y + y // 4 - y // 100 + y // 400 - 32045


def calendar_to_julian_date(text):
    """The exact Julian date (a Fraction) of a calendar date on the TDB
    scale, YYYY-MM-DD[THH:MM[:SS[.fff]]], or None when text is not one."""
    match = _CALENDAR.fullmatch(text.strip())
    if match is None:
        return None
    year, month, day = (int(match.group(i)) for i in (1, 2, 3))
    hour = int(match.group(4) or 0)
    minute = int(match.group(5) or 0)
    second = Fraction(match.group(6) or 0)
    if not (1 <= month <= 12 and 1 <= day <= _days_in_month(year, month)
            and hour < 24 and minute < 60 and second < 60):
        raise ValueError("not a calendar date: %r" % text)
    jdn = julian_day_number(year, month, day)
    return jdn - Fraction(1, 2) + (hour * 3600 + minute * 60 + second) / 86400


def _days_in_month(year, month):
    if month == 2:
        leap = year % 4 == 0 and (year % 100 != 0 or year % 400 == 0)
        return 29 if leap else 28
    return 30 if month in (4, 6, 9, 11) else 31


def text_to_bytes(text):
    """The date a string stands for, as 10 bytes; ValueError with the
    program's message when the scanner refuses it."""
    if isinstance(text, str):
        julian = calendar_to_julian_date(text)
        if julian is not None:
            return _extended.bytes_of_fraction(julian)
        text = text.encode("utf-8")
    date = (ctypes.c_ubyte * 10)()
    message = ctypes.create_string_buffer(128)
    if lib.vorkane_date_from_text(text, len(text), date, message, len(message)) != 0:
        raise ValueError(message.value.decode("utf-8", "replace"))
    return bytes(date)


def _scalar_to_bytes(value):
    """One date that is not a plain number, as 10 bytes."""
    if isinstance(value, (str, bytes)):
        return text_to_bytes(value)
    if isinstance(value, tuple) and len(value) == 2:
        # The exact sum rounded once: the one extended addition of jd1 + jd2.
        jd1, jd2 = (Fraction(*np.float64(part).as_integer_ratio()) for part in value)
        return _extended.bytes_of_fraction(jd1 + jd2)
    if isinstance(value, (Fraction, decimal.Decimal)):
        return _extended.bytes_of_fraction(Fraction(value))
    if isinstance(value, numbers.Real):
        if not np.isfinite(value):
            return _nonfinite_bytes(float(value))
        return _extended.bytes_of_fraction(Fraction(*value.as_integer_ratio()))
    raise TypeError("not a date: %r" % (value,))


def _nonfinite_bytes(value):
    if value != value:
        return bytes([0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F])
    return bytes(7) + b"\x80" + (b"\xff\xff" if value < 0 else b"\xff\x7f")


class DateBatch:
    """Dates flattened for one call. `shape` is the callers' shape. On an x87
    longdouble `dates` is a contiguous longdouble array; elsewhere `jd1` and
    `jd2` are binary64 arrays whose sums are the dates. `failed` maps the flat
    index of each date that could not be read to the reason."""

    def __init__(self, shape, dates=None, jd1=None, jd2=None, failed=None):
        self.shape = shape
        self.dates = dates
        self.jd1 = jd1
        self.jd2 = jd2
        self.failed = failed or {}

    @property
    def size(self):
        return int(np.prod(self.shape, dtype=np.int64))


def _numeric(array):
    """A batch from a numeric numpy array (any float or integer dtype)."""
    shape = array.shape
    if _extended.X87_LONGDOUBLE:
        return DateBatch(shape, dates=np.ascontiguousarray(array, dtype=np.longdouble).reshape(-1))
    jd1 = np.ascontiguousarray(array, dtype=np.float64).reshape(-1)
    if array.dtype == np.longdouble:
        jd2 = (array.reshape(-1) - jd1).astype(np.float64)
    else:
        jd2 = np.zeros_like(jd1)
    return DateBatch(shape, jd1=jd1, jd2=jd2)


def _two_part(jd1, jd2):
    jd1, jd2 = np.broadcast_arrays(np.asarray(jd1, dtype=np.float64),
                                   np.asarray(jd2, dtype=np.float64))
    shape = jd1.shape
    jd1 = np.ascontiguousarray(jd1).reshape(-1)
    jd2 = np.ascontiguousarray(jd2).reshape(-1)
    if _extended.X87_LONGDOUBLE:
        # One addition in the extended format, rounded to nearest.
        return DateBatch(shape, dates=jd1.astype(np.longdouble) + jd2.astype(np.longdouble))
    return DateBatch(shape, jd1=jd1, jd2=jd2)


def _elementwise(array):
    """A batch from an object or string array: each element read on its own;
    one that cannot be read is recorded and the others go on."""
    shape = array.shape
    flat = array.reshape(-1)
    values = np.zeros((len(flat), _extended.VALUE_BYTES), dtype=np.uint8)
    failed = {}
    for i, element in enumerate(flat):
        try:
            values[i] = np.frombuffer(_scalar_to_bytes(element), dtype=np.uint8)
        except (ValueError, TypeError) as error:
            failed[i] = str(error)
    if _extended.X87_LONGDOUBLE:
        return DateBatch(shape, dates=_extended.bytes_to_longdouble(values), failed=failed)
    jd1, jd2 = _extended.bytes_to_pairs(values)
    return DateBatch(shape, jd1=jd1, jd2=jd2, failed=failed)


def batch(dates):
    """The DateBatch of any accepted form of dates; a tuple of two is a
    two-part date (jd1, jd2), whose parts may be arrays."""
    if isinstance(dates, tuple):
        if len(dates) != 2:
            raise TypeError("a two-part date is a tuple (jd1, jd2)")
        return _two_part(*dates)
    if isinstance(dates, (str, bytes, Fraction, decimal.Decimal)):
        dates = np.array(dates, dtype=object)
    if isinstance(dates, list) and not all(isinstance(d, (float, int, np.number)) for d in dates):
        # Each element as itself: numpy would turn [2451545.1, "2451545.5"]
        # into strings, the float's shortest decimal form, not its value.
        array = np.empty(len(dates), dtype=object)
        for i, d in enumerate(dates):
            array[i] = d
        return _elementwise(array)
    array = np.asarray(dates)
    if array.dtype.kind in "fiu":
        return _numeric(array)
    if array.dtype.kind in "OUSb" or array.dtype == object:
        return _elementwise(array.astype(object))
    raise TypeError("dates of dtype %s are not accepted" % array.dtype)
