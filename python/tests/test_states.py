"""eph.states and eph.state against vorkane_state called date by date, the
reference outputs rewritten byte for byte, statuses, and the byte and pair
forms of the values."""

import threading
from fractions import Fraction

import numpy as np
import pytest

import vorkane
from vorkane import _extended
from vorkane.table import field

from conftest import REFERENCE, SYNTHETIC_SPAN, excerpt_spans
from support import random_dates, single_state_bytes, value_bytes

pytestmark = pytest.mark.skipif(not vorkane.X87_LONGDOUBLE,
                                reason="numpy's longdouble is not the x87 format here")


def check_identical(eph, dates):
    states, status = eph.states(dates)
    assert states.shape == (len(dates), 10, 6) and status.shape == (len(dates),)
    mismatched = []
    for i, date in enumerate(dates):
        expected_status, expected = single_state_bytes(eph, date)
        assert status[i] == expected_status, i
        if expected_status == vorkane.OK:
            if not np.array_equal(value_bytes(states[i]).reshape(60, 10), expected[:60]):
                mismatched.append(i)
        else:
            assert np.isnan(states[i]).all()
    assert mismatched == []
    return status


@pytest.mark.parametrize("which", ["excerpt", "synthetic"])
def test_states_are_the_librarys_bits_for_10000_random_dates(which, request):
    path = request.getfixturevalue(which + "_file")
    spans = excerpt_spans() if which == "excerpt" else [SYNTHETIC_SPAN]
    dates = random_dates(spans, 10000, seed=440)
    if which == "excerpt":
        dates[:3] = [2451545.0, 2451620.25, 2454250.75]
    with vorkane.Ephemeris(path) as eph:
        status = check_identical(eph, dates)
    assert (status == vorkane.OK).all()


def output_file_bytes(date_bytes, state_bytes):
    """vorkane.out as the program writes it: the date, then 20 records of
    three G25.16 fields, each record ended by CR LF."""
    out = field(date_bytes) + "\r\n"
    values = state_bytes.reshape(60, 10)
    for record in range(20):
        out += "".join(field(values[3 * record + k]) for k in range(3)) + "\r\n"
    return out.encode("ascii")


@pytest.mark.parametrize("date", ["2451545.0", "2451620.25", "2454250.75"])
def test_reference_outputs_rewritten_byte_for_byte(excerpt_file, date):
    with vorkane.Ephemeris(excerpt_file) as eph:
        state = eph.state_bytes(date)
    date_bytes = _extended.longdouble_to_bytes(np.longdouble(date))
    assert output_file_bytes(date_bytes, state) == (REFERENCE / (date + ".out")).read_bytes()


def test_failed_dates_keep_their_status_and_the_others_go_on(synthetic_file):
    inside = SYNTHETIC_SPAN[0] + 3.5
    dates = [inside, 1e9, "2451545.0x", inside - 32 * 10, float("nan"), "-inf", inside]
    with vorkane.Ephemeris(synthetic_file) as eph:
        states, status = eph.states(dates)
        assert status.tolist() == [vorkane.OK, vorkane.DATE_OUT_OF_RANGE, vorkane.DATE_NOT_READ,
                                   vorkane.RECORD_NOT_BRACKETING, vorkane.DATE_OUT_OF_RANGE,
                                   vorkane.DATE_OUT_OF_RANGE, vorkane.OK]
        assert np.isnan(states[1:6]).all() and np.array_equal(states[0], states[6])
        assert np.array_equal(states[0], eph.state(inside))
        with pytest.raises(vorkane.VorkaneError, match=r"^Date out of fund de440 \(1549\.12\.21 - 2650\.01\.25\)$"):
            eph.state(1e9)
        # A record of zeros: the dates the file does hold are named.
        assert eph.spans() == [SYNTHETIC_SPAN]
        held = "JD %.1f to %.1f" % SYNTHETIC_SPAN
        with pytest.raises(vorkane.VorkaneError) as caught:
            eph.state(inside - 320)
        assert str(caught.value) == "no data for JD %s: the file holds %s" % (
            np.format_float_positional(np.longdouble(inside - 320), trim="-"), held)
        assert caught.value.status == vorkane.RECORD_NOT_BRACKETING
        with pytest.raises(vorkane.VorkaneError, match="^Bad real number in item 1 of list input$"):
            eph.state("2451545.0x")
        with pytest.raises(vorkane.VorkaneError, match="^End of file$") as caught:
            eph.state("1E")
        assert caught.value.status == vorkane.DATE_NOT_READ
        with pytest.raises(TypeError):
            eph.state([inside, inside])
    with pytest.raises(ValueError, match="closed"):
        eph.states([inside])
    with pytest.raises(FileNotFoundError):
        vorkane.Ephemeris(synthetic_file.parent / "absent.440")
    short = synthetic_file.parent / "short.440"
    short.write_bytes(b"\0" * 9104)
    with pytest.raises(vorkane.VorkaneError, match="short.440: ") as caught:
        vorkane.Ephemeris(short)
    assert caught.value.status < 0
    with pytest.raises(ValueError, match="null byte"):  # not the file named by its first part
        vorkane.Ephemeris(str(synthetic_file) + "\0.txt")


def test_bytes_and_pairs_round_trip_exactly(synthetic_file):
    dates = random_dates([SYNTHETIC_SPAN], 50, seed=7)
    with vorkane.Ephemeris(synthetic_file) as eph:
        states, _ = eph.states(dates)
        values, status = eph.states_bytes(dates)
    assert (status == 0).all()
    assert np.array_equal(value_bytes(states), values)
    assert np.array_equal(_extended.bytes_to_longdouble(values), states)
    hi, lo = _extended.bytes_to_pairs(values[:5])
    for h, l, v in zip(hi.reshape(-1), lo.reshape(-1), values[:5].reshape(-1, 10)):
        exact = _extended.fraction_of_bytes(v)
        assert Fraction(h) + Fraction(l) == exact
        assert abs(exact - Fraction(h)) <= abs(exact - Fraction(np.nextafter(h, np.inf)))
        assert abs(exact - Fraction(h)) <= abs(exact - Fraction(np.nextafter(h, -np.inf)))


def test_shapes_follow_the_dates(synthetic_file):
    date = SYNTHETIC_SPAN[0] + 1.25
    with vorkane.Ephemeris(synthetic_file) as eph:
        one, status = eph.states(date)
        grid, grid_status = eph.states(np.full((2, 3), date, dtype=np.longdouble))
    assert one.shape == (10, 6) and status.shape == () and one.dtype == np.longdouble
    assert grid.shape == (2, 3, 10, 6) and grid_status.shape == (2, 3)
    assert np.array_equal(grid[1, 2], one)


def test_threads_with_an_ephemeris_each_agree_with_one(synthetic_file):
    dates = random_dates([SYNTHETIC_SPAN], 4000, seed=3)
    with vorkane.Ephemeris(synthetic_file) as eph:
        expected, _ = eph.states(dates)
    results = {}

    def work(name, order):
        with vorkane.Ephemeris(synthetic_file) as own:
            for _ in range(5):
                results[name] = own.states(dates[order])[0]

    forward = np.arange(len(dates))
    threads = [threading.Thread(target=work, args=("a", forward)),
               threading.Thread(target=work, args=("b", forward[::-1]))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert np.array_equal(results["a"], expected)
    assert np.array_equal(results["b"][::-1], expected)
