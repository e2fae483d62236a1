"""Data files for the tests, written by the tests themselves: one in the
program's layout made from the shared DE440 excerpts (skipped when they are
absent), and one of synthetic records with random coefficients."""

import os
import pathlib
import sys

import numpy as np
import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
# The package of this source tree, unless the installed one is under test.
if not os.environ.get("VORKANE_PYTHON_INSTALLED"):
    sys.path.insert(0, str(ROOT / "python"))
SHARED = ROOT.parent / "shared" / "data"
EXCERPTS = SHARED / "de440-excerpt"
REFERENCE = SHARED / "reference"

FIRST_DATE = 2287184.5
RECORD_VALUES = 1138
RECORD_BYTES = RECORD_VALUES * 8
RECORD_COUNT = 12556


def record_number(start):
    return int((start - FIRST_DATE) / 32) + 1


def write_records(path, records):
    """A sparse file of RECORD_COUNT records, `records` {number: 1138 values}."""
    with open(path, "wb") as out:
        out.truncate(RECORD_COUNT * RECORD_BYTES)
        for number, values in records.items():
            out.seek((number - 1) * RECORD_BYTES)
            out.write(np.asarray(values, dtype="<f8").tobytes())


def excerpt_records():
    """The data records of both excerpts, each at its place on the grid: the
    published layout's 1018 values, then zeros."""
    records = {}
    for name in ("p1999-2000.440", "p2007.440"):
        data = (EXCERPTS / name).read_bytes()
        size = 1018 * 8
        for at in range(2 * size, len(data), size):
            values = np.zeros(RECORD_VALUES)
            values[:1018] = np.frombuffer(data[at:at + size], dtype="<f8")
            records[record_number(values[0])] = values
    return records


def excerpt_spans():
    return [(2451504.5, 2451696.5), (2454096.5, 2454480.5)]


@pytest.fixture(scope="session")
def excerpt_file(tmp_path_factory):
    if not EXCERPTS.is_dir():
        # As the C++ tests: where the excerpts are required, their absence fails.
        if os.environ.get("VORKANE_REQUIRE_EXCERPTS") == "1":
            pytest.fail("the shared DE440 excerpts are missing")
        pytest.skip("shared DE440 data not present")
    path = tmp_path_factory.mktemp("excerpts") / "15502650.440"
    write_records(path, excerpt_records())
    return path


@pytest.fixture(scope="session")
def synthetic_file(tmp_path_factory):
    """Records 5000 to 5007 with random coefficients (every slot depends on
    them); record 4990 all zero (it brackets no date)."""
    random = np.random.default_rng(28)
    records = {}
    for n in range(5000, 5008):
        values = random.uniform(-1e8, 1e8, RECORD_VALUES)
        values[0] = FIRST_DATE + 32.0 * (n - 1)
        values[1] = values[0] + 32.0
        records[n] = values
    path = tmp_path_factory.mktemp("synthetic") / "15502650.440"
    write_records(path, records)
    return path


SYNTHETIC_SPAN = (FIRST_DATE + 32.0 * 4999, FIRST_DATE + 32.0 * 5007)
