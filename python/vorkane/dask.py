"""States of Dask arrays of dates, evaluated block by block on the workers of
a Dask cluster (Debian's python3-dask and python3-distributed).

    >>> from dask.distributed import Client, LocalCluster
    >>> import dask.array as da
    >>> import vorkane.dask
    >>> with LocalCluster(n_workers=2, threads_per_worker=1) as cluster, Client(cluster):
    ...     dates = da.from_array(numpy_dates, chunks=50_000)
    ...     states, status = vorkane.dask.states("/data/15502650.440", dates)
    ...     states = states.compute()

Every worker opens the data file itself, at `path`: on a real cluster the
file must be at that path on every worker (or on a shared file system), and
the package and libvorkane installed on every worker.
"""

import dask.array as _da
import numpy as _np

from .ephemeris import Ephemeris

_files = {}


def _ephemeris(path):
    """The worker's own Ephemeris of `path`, opened at its first block. A
    worker thread takes turns with the others on it (an Ephemeris serialises
    its calls)."""
    eph = _files.get(path)
    if eph is None:
        eph = _files.setdefault(path, Ephemeris(path))
    return eph


def _states_block(dates, path, jd2=None):
    states, status = _ephemeris(path).states(dates if jd2 is None else (dates, jd2))
    return _np.concatenate(
        [states.reshape(status.shape + (60,)), status.astype(_np.longdouble)[..., None]], axis=-1)


def states(path, dates):
    """(states, status) as Dask arrays for a Dask array of dates (any shape
    S, dtype longdouble or float64; two-part dates as a tuple of two Dask
    arrays of the same chunks): states of shape S + (10, 6), dtype longdouble,
    status of shape S, dtype int32, as Ephemeris.states gives them, bit for
    bit. Nothing is computed until the results are."""
    parts = [_da.asarray(part) for part in (dates if isinstance(dates, tuple) else (dates,))]
    for part in parts:
        if part.dtype.kind not in "fiu":
            raise TypeError("dates of dtype %s: give numeric Julian dates" % part.dtype)
    ndim = parts[0].ndim
    blocks = [parts[0], path] if len(parts) == 1 else [parts[0], path, parts[1]]
    packed = _da.map_blocks(_states_block, *blocks, dtype=_np.longdouble, new_axis=ndim,
                            chunks=parts[0].chunks + ((61,),))
    states = packed[..., :60].reshape(parts[0].shape + (10, 6))
    status = packed[..., 60].astype(_np.int32)
    return states, status
