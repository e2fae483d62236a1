"""The x87 80-bit extended format as numpy sees it: whether numpy's
longdouble is that format, and exact conversions between its 10 value bytes,
numpy arrays and fractions.Fraction."""

import ctypes
from fractions import Fraction

import numpy as np

from ._library import lib

VALUE_BYTES = 10

# numpy's longdouble is the x87 format (in a 12- or 16-byte slot whose first
# ten bytes carry the value) on x86 Linux, and a different one elsewhere:
# binary128 on 64-bit ARM, binary64 with MSVC.
_ONE = bytes([0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F])
X87_LONGDOUBLE = (np.finfo(np.longdouble).nmant == 63
                  and np.longdouble(1).tobytes()[:VALUE_BYTES] == _ONE)


def bytes_to_longdouble(values):
    """uint8 array of shape S + (10,) -> longdouble array of shape S, every
    value exact where longdouble holds 64-bit significands (x87, binary128);
    rounded to the nearest binary64 where longdouble is binary64."""
    values = np.ascontiguousarray(values, dtype=np.uint8)
    shape = values.shape[:-1]
    if X87_LONGDOUBLE:
        out = np.zeros(values.reshape(-1, VALUE_BYTES).shape[:1], dtype=np.longdouble)
        out.view(np.uint8).reshape(-1, out.itemsize)[:, :VALUE_BYTES] = values.reshape(-1, VALUE_BYTES)
        return out.reshape(shape)
    hi, lo = bytes_to_pairs(values)
    return hi.astype(np.longdouble) + lo


def bytes_to_pairs(values):
    """uint8 array of shape S + (10,) -> (hi, lo), binary64 arrays of shape S
    as vorkane_extended_pair splits each value."""
    values = np.ascontiguousarray(values, dtype=np.uint8)
    flat = values.reshape(-1, VALUE_BYTES)
    hi = np.empty(len(flat))
    lo = np.empty(len(flat))
    for i, value in enumerate(flat):
        h, l = ctypes.c_double(), ctypes.c_double()
        lib.vorkane_extended_pair(value.ctypes.data, ctypes.byref(h), ctypes.byref(l))
        hi[i], lo[i] = h.value, l.value
    return hi.reshape(values.shape[:-1]), lo.reshape(values.shape[:-1])


def longdouble_to_bytes(values):
    """x87 longdouble array of shape S -> uint8 array of shape S + (10,)."""
    values = np.ascontiguousarray(values, dtype=np.longdouble)
    return values.view(np.uint8).reshape(values.shape + (values.itemsize,))[..., :VALUE_BYTES].copy()


def fraction_of_bytes(value):
    """The exact value of 10 bytes (finite values only) as a Fraction."""
    value = bytes(value)
    significand = int.from_bytes(value[:8], "little")
    sign_exponent = int.from_bytes(value[8:10], "little")
    biased = sign_exponent & 0x7FFF
    if biased == 0x7FFF:
        raise ValueError("not a finite value")
    exponent = max(biased, 1) - 16383 - 63
    magnitude = Fraction(significand) * Fraction(2) ** exponent
    return -magnitude if sign_exponent & 0x8000 else magnitude


def bytes_of_fraction(q):
    """The extended real nearest to the Fraction q (ties to even) as 10
    bytes, for normal magnitudes (as every Julian date is)."""
    q = Fraction(q)
    sign = 0x8000 if q < 0 else 0
    q = abs(q)
    if q == 0:
        return bytes(8) + sign.to_bytes(2, "little")
    exponent = q.numerator.bit_length() - q.denominator.bit_length() - 64
    while True:
        scaled = q / Fraction(2) ** exponent  # in [2^63, 2^65) once exponent is right
        if scaled < 2 ** 63:
            exponent -= 1
        elif scaled >= 2 ** 64:
            exponent += 1
        else:
            break
    whole, rest = divmod(scaled.numerator, scaled.denominator)
    twice = 2 * rest
    if twice > scaled.denominator or (twice == scaled.denominator and whole & 1):
        whole += 1
    if whole == 2 ** 64:
        whole //= 2
        exponent += 1
    biased = exponent + 63 + 16383
    if not 0 < biased < 0x7FFF:
        raise ValueError("out of the range of normal extended reals")
    return whole.to_bytes(8, "little") + (sign | biased).to_bytes(2, "little")
