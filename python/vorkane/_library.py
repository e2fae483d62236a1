"""The C library libvorkane, loaded with ctypes, and the signatures of the
functions the package calls. ctypes releases the interpreter's lock for the
length of every call into a library loaded with ctypes.CDLL."""

import ctypes
import ctypes.util
import os
import sys

from . import _location

_size_t = ctypes.c_size_t
_double_p = ctypes.POINTER(ctypes.c_double)
_int_p = ctypes.POINTER(ctypes.c_int)
_bytes_p = ctypes.POINTER(ctypes.c_ubyte)
_longdouble_p = ctypes.POINTER(ctypes.c_longdouble)


def _candidates():
    """Where the library may be, most specific first: the environment
    variable VORKANE_LIBRARY, the library installed with this package, then
    the system's search."""
    explicit = os.environ.get("VORKANE_LIBRARY")
    if explicit:
        yield explicit
        return
    here = os.path.dirname(os.path.abspath(__file__))
    if sys.platform == "win32":
        names = ["vorkane.dll", "libvorkane.dll"]
    elif sys.platform == "darwin":
        names = ["libvorkane.1.dylib", "libvorkane.dylib"]
    else:
        names = ["libvorkane.so.1", "libvorkane.so"]
    if _location.LIBRARY_DIRECTORY is not None:
        for name in names:
            yield os.path.normpath(os.path.join(here, _location.LIBRARY_DIRECTORY, name))
    found = ctypes.util.find_library("vorkane")
    if found:
        yield found
    yield from names


def _load():
    tried = []
    for candidate in _candidates():
        if os.path.isabs(candidate) and not os.path.exists(candidate):
            tried.append(candidate)
            continue
        try:
            return ctypes.CDLL(candidate)
        except OSError as error:
            tried.append("%s (%s)" % (candidate, error))
    raise ImportError("the vorkane library was not found; tried: " + "; ".join(tried)
                      + ". Set VORKANE_LIBRARY to the path of libvorkane.")


lib = _load()


def _declare(name, result, *arguments):
    function = getattr(lib, name)
    function.restype = result
    function.argtypes = list(arguments)


_declare("vorkane_open", ctypes.c_int, ctypes.c_char_p, ctypes.POINTER(ctypes.c_void_p))
_declare("vorkane_close", None, ctypes.c_void_p)
_declare("vorkane_status_text", ctypes.c_char_p, ctypes.c_int)
_declare("vorkane_spans", _size_t, ctypes.c_void_p, ctypes.c_void_p, _size_t)
_declare("vorkane_states", _size_t, ctypes.c_void_p, _size_t, ctypes.c_void_p,
         ctypes.c_void_p, ctypes.c_void_p)
_declare("vorkane_states_bytes", _size_t, ctypes.c_void_p, _size_t, ctypes.c_void_p,
         ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p)
_declare("vorkane_states_pairs", _size_t, ctypes.c_void_p, _size_t, ctypes.c_void_p,
         ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p)
_declare("vorkane_extended_pair", None, ctypes.c_void_p, _double_p, _double_p)
_declare("vorkane_edit_value", None, ctypes.c_void_p, ctypes.c_char_p)
_declare("vorkane_date_from_text", ctypes.c_int, ctypes.c_char_p, _size_t, ctypes.c_void_p,
         ctypes.c_char_p, _size_t)
