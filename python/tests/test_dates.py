"""Dates in every form the package takes, each checked against its exact
value: decimal strings against exact rational rounding, calendar dates
against published Julian dates, two-part dates against the exact sum."""

from decimal import Decimal
from fractions import Fraction

import numpy as np
import pytest

import vorkane
from vorkane import _dates, _extended

from support import value_bytes


def nearest(q):
    """The x87 value nearest q (ties to even), from integer arithmetic here."""
    q = Fraction(q)
    exponent = 0
    while abs(q) >= 2 ** (64 + exponent):
        exponent += 1
    while abs(q) < 2 ** (63 + exponent):
        exponent -= 1
    scaled = q / Fraction(2) ** exponent
    return round(scaled) * Fraction(2) ** exponent  # round() on a Fraction: ties to even


def exact_date(date):
    batch = _dates.batch(date)
    if batch.dates is not None:
        return _extended.fraction_of_bytes(value_bytes(batch.dates).reshape(-1, 10)[0])
    return Fraction(batch.jd1[0]) + Fraction(batch.jd2[0])


@pytest.mark.parametrize("text", [
    "2451545.123456789012345", "2451545.1", "2451545", "2.4515455D6", "2451545.5000000000000000000000001",
    "2451545." + "9" * 40, "  2451620.25  trailing words", "2454250.749999999999999999891579782751449"])
def test_decimal_strings_keep_every_digit(text):
    number = text.split()[0].replace("D", "E")
    assert exact_date(text) == nearest(Fraction(Decimal(number)))


@pytest.mark.parametrize("calendar, julian", [
    ("2000-01-01T12:00:00", Fraction(2451545)),              # J2000.0
    ("2000-01-01 12:00", Fraction(2451545)),
    ("1858-11-17", Fraction(4800001, 2)),                     # MJD 0 = JD 2400000.5
    ("1582-10-15T12:00:00", Fraction(2299161)),               # first Gregorian day
    ("1582-10-04T12:00:00", Fraction(2299150)),               # proleptic Gregorian, not Julian
    ("2024-02-29T06:00:00.5", Fraction(2460370) - Fraction(6 * 3600 - Fraction(1, 2), 86400)),
    # The data file's first instant, 1549-12-21 in the Julian calendar.
    ("1549-12-31T00:00:00", Fraction(4574369, 2)),
])
def test_calendar_dates_are_exact(calendar, julian):
    assert _dates.calendar_to_julian_date(calendar) == julian
    assert exact_date(calendar) == nearest(julian)


@pytest.mark.parametrize("bad", ["2001-02-29", "2000-13-01", "2000-01-01T24:00"])
def test_impossible_calendar_dates_are_refused(bad):
    with pytest.raises(ValueError):
        _dates.text_to_bytes(bad)


def test_numbers_and_two_part_dates():
    assert exact_date(2451545.25) == Fraction(2451545.25)
    assert exact_date(Fraction(2451545, 3)) == nearest(Fraction(2451545, 3))
    assert exact_date(Decimal("2451545.1")) == nearest(Fraction("2451545.1"))
    third = np.longdouble(1) / 3
    assert exact_date(np.longdouble(2451545) + third) == nearest(Fraction(2451545) + Fraction(*third.as_integer_ratio()))
    # (jd1, jd2): the exact sum, rounded once.
    jd1, jd2 = 2451545.0, 0.1
    assert exact_date((jd1, jd2)) == nearest(Fraction(jd1) + Fraction(jd2))
    assert exact_date([(jd1, jd2)]) == nearest(Fraction(jd1) + Fraction(jd2))
    # A float among strings keeps its own value, not that of its shortest decimal form.
    assert exact_date([0.1, "0.1"]) == Fraction(0.1) != nearest(Fraction("0.1"))
    parts = _dates.batch((np.array([jd1, jd1]), np.array([jd2, 0.0])))
    assert parts.shape == (2,)


def test_a_bad_text_leaves_the_other_dates():
    batch = _dates.batch(["2451545.0", ";", "abc", ",", "2451546"])
    assert batch.failed == {1: "Semicolon not allowed as separator with DECIMAL='point'",
                            2: "Bad real number in item 1 of list input",
                            3: "No date in the text"}
    assert exact_date("2451546") == 2451546
