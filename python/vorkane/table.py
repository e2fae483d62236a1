"""The labelled table of the states at a date, laid out as `vorkane-data
show` lays out the program's output file: the values as the program writes
them (G25.16 fields of its own output editor), each body's distance and
speed from the values so written, read back in the 80-bit format."""

import ctypes
from fractions import Fraction

import numpy as np

from . import _dates, _extended
from ._library import lib
from .ephemeris import BODIES

_KM_PER_AU = "149597870.7"
_SECONDS_PER_DAY = 86400
_FIRST_DATE, _LAST_DATE = 2287184.5, 2688976.5


def field(value_bytes):
    """The 25-character field the program writes for a value (10 bytes)."""
    buffer = ctypes.create_string_buffer(26)
    lib.vorkane_edit_value(bytes(value_bytes), buffer)
    return buffer.value.decode("ascii")


def _read_back(text):
    """A field's value as the data tool reads it: the nearest 80-bit value
    to its decimal text, as exact Fraction and as longdouble."""
    value = _dates.text_to_bytes(text)
    return _extended.bytes_to_longdouble(np.frombuffer(value, dtype=np.uint8))[()]


def _fixed(value, decimals):
    """A longdouble with `decimals` decimals, rounded to nearest (ties to
    even) from its exact value."""
    exact = Fraction(*value.as_integer_ratio())
    scaled = round(abs(exact) * 10 ** decimals)  # round() on a Fraction: ties to even
    digits = str(scaled).rjust(decimals + 1, "0")
    sign = "-" if exact < 0 else ""
    return sign + digits[:-decimals] + "." + digits[-decimals:]


def _length(v):
    return np.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])


def _coordinates(texts):
    out = ""
    for text in texts:
        sign = text[0] if text[0] in "+-" else " "
        out += sign + (text[1:] if sign != " " else text).ljust(24)
    return out


def _round_half_away(q):
    whole = int(abs(q) + Fraction(1, 2))
    return whole if q >= 0 else -whole


def calendar_text(jd):
    """A Julian date (longdouble) as YYYY-MM-DD hh:mm:ss.sss, to the
    nearest millisecond, as the data tool writes it."""
    shifted = jd + np.longdouble("0.5")
    day = int(np.floor(shifted))
    ms = _round_half_away(Fraction(*((shifted - np.longdouble(day)) * np.longdouble(86400000))
                                   .as_integer_ratio()))
    if ms >= 86400000:
        day += 1
        ms -= 86400000
    year, month, dom = _calendar_date(day)
    return "%04d-%02d-%02d %02d:%02d:%02d.%03d" % (year, month, dom, ms // 3600000,
                                                  ms // 60000 % 60, ms // 1000 % 60, ms % 1000)


def _calendar_date(jdn):
    """The calendar date of a Julian day number: Gregorian from 1582-10-15,
    Julian before."""
    a = jdn
    if jdn >= 2299161:
        centuries = (4 * jdn - 7468865) // 146097
        a = jdn + 1 + centuries - centuries // 4
    b = a + 1524
    c = (20 * b - 2442) // 7305
    d = 365 * c + c // 4
    e = (10000 * (b - d)) // 306001
    day = b - d - (306001 * e) // 10000
    month = e - 1 if e < 14 else e - 13
    year = c - 4716 if month > 2 else c - 4715
    return year, month, day


def table(source, date_bytes, state_bytes):
    """The table's text for a date (10 bytes) and its state (uint8 array of
    shape (10, 6, 10)), its first line naming `source`."""
    date_text = field(date_bytes).strip()
    lines = ["%s: positions and velocities relative to the Sun, ephemeris axes" % source]
    date_line = "date: JD %s TDB" % date_text
    date_value = _read_back(date_text)
    if _FIRST_DATE <= date_value <= _LAST_DATE:
        date_line += " = %s TDB" % calendar_text(date_value)
    lines += [date_line, ""]
    lines.append("%-9s%-25s%-25s%-25s%16s" % ("body", "x (au)", "y (au)", "z (au)",
                                             "distance (au)"))
    lines.append("%-9s%-25s%-25s%-25s%16s" % ("", "x' (au/day)", "y' (au/day)",
                                             "z' (au/day)", "speed (km/s)"))
    km_per_au = np.longdouble(_KM_PER_AU)
    for body, name in enumerate(BODIES):
        texts = [field(state_bytes[body, k]).strip() for k in range(6)]
        values = [_read_back(text) for text in texts]
        distance = _length(values[:3])
        speed = _length(values[3:]) * km_per_au / np.longdouble(_SECONDS_PER_DAY)
        lines.append("%-9s%s %15s" % (name, _coordinates(texts[:3]), _fixed(distance, 10)))
        lines.append("%-9s%s %15s" % ("", _coordinates(texts[3:]), _fixed(speed, 6)))
    return "\n".join(lines) + "\n"
