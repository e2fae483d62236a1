"""vorkane.dask.states on a LocalCluster of two worker processes: the same
bits as eph.states on the same dates."""

import os

import numpy as np
import pytest

import vorkane

from conftest import SYNTHETIC_SPAN
from support import random_dates

distributed = pytest.importorskip("distributed")
da = pytest.importorskip("dask.array")


def test_states_on_two_worker_processes_are_eph_states(synthetic_file, monkeypatch):
    import vorkane.dask

    dates = random_dates([SYNTHETIC_SPAN], 4000, seed=2)
    dates[7] = 1e9
    jd1 = dates.astype(np.float64)
    jd2 = (dates - jd1).astype(np.float64)
    with vorkane.Ephemeris(synthetic_file) as eph:
        expected, expected_status = eph.states(dates)
    # The workers import the package as this process does.
    if "PYTHONPATH" not in os.environ:
        monkeypatch.setenv("PYTHONPATH", os.path.dirname(os.path.dirname(vorkane.__file__)))
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        states, status = vorkane.dask.states(str(synthetic_file), da.from_array(dates, chunks=1000))
        two_part, _ = vorkane.dask.states(str(synthetic_file),
                                          (da.from_array(jd1, chunks=1000), da.from_array(jd2, chunks=1000)))
        assert states.shape == (4000, 10, 6) and states.dtype == np.longdouble
        states, status, two_part = client.compute([states, status, two_part], sync=True)
        workers = len(client.scheduler_info()["workers"])
    assert workers == 2
    assert np.array_equal(status, expected_status) and status[7] == vorkane.DATE_OUT_OF_RANGE
    assert np.array_equal(states, expected, equal_nan=True)
    assert np.array_equal(two_part, expected, equal_nan=True)
    print("dask: %d dates on %d worker processes, %d blocks: identical to eph.states"
          % (len(dates), workers, 4))
