"""What the tests compare with: vorkane_state itself, called one date at a
time through ctypes, and random dates that use every bit of the format."""

import ctypes

import numpy as np

from vorkane._library import lib

lib.vorkane_state.restype = ctypes.c_int
lib.vorkane_state.argtypes = [ctypes.c_void_p, ctypes.c_longdouble, ctypes.c_void_p]


def single_state_bytes(eph, date):
    """(status, uint8 (66, 10)) of vorkane_state for one longdouble date."""
    state = (ctypes.c_longdouble * 66)()
    # From the date's own bytes: ctypes would convert a numpy value via float.
    date = ctypes.c_longdouble.from_buffer_copy(np.longdouble(date).tobytes())
    status = lib.vorkane_state(eph._handle, date, state)
    raw = np.frombuffer(bytes(state), dtype=np.uint8).reshape(66, -1)[:, :10]
    return status, raw


def random_dates(spans, n, seed):
    """n dates spread over the spans, with random low bits (64-bit
    significands, so that every bit of an extended date matters)."""
    random = np.random.default_rng(seed)
    which = random.integers(0, len(spans), n)
    starts = np.array([s for s, _ in spans], dtype=np.longdouble)[which]
    widths = np.array([e - s for s, e in spans], dtype=np.longdouble)[which]
    fraction = random.integers(0, 2 ** 63, n, dtype=np.uint64).astype(np.longdouble) / np.longdouble(2 ** 63)
    return starts + widths * fraction


def value_bytes(array):
    """The 10 value bytes of each element of an x87 longdouble array."""
    array = np.ascontiguousarray(array)
    return array.view(np.uint8).reshape(array.shape + (array.itemsize,))[..., :10]
