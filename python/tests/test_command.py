"""python3 -m vorkane: the table of `vorkane-data show`, exit statuses and
messages."""

import os
import subprocess
import sys

import pytest

import vorkane

from conftest import REFERENCE, ROOT


def run(arguments, cwd):
    environment = dict(os.environ)
    if not environment.get("VORKANE_PYTHON_INSTALLED"):
        environment["PYTHONPATH"] = str(ROOT / "python")
    return subprocess.run([sys.executable, "-m", "vorkane"] + arguments, cwd=cwd,
                          capture_output=True, text=True, env=environment, check=False)


@pytest.mark.skipif(not vorkane.X87_LONGDOUBLE, reason="distances need the x87 longdouble")
@pytest.mark.parametrize("date", ["2451545.0", "2000-01-01T12:00:00", "2454250.75"])
def test_table_is_the_data_tools_show(excerpt_file, tmp_path, date):
    tool = os.environ.get("VORKANE_DATA_TOOL")
    if not tool:
        pytest.skip("VORKANE_DATA_TOOL (the built vorkane-data) is not set")
    reference = "2451545.0" if date.startswith("2000") else date
    (tmp_path / "vorkane.out").write_bytes((REFERENCE / (reference + ".out")).read_bytes())
    shown = subprocess.run([tool, "show"], cwd=tmp_path, capture_output=True, text=True,
                           check=True).stdout
    got = run(["--data", str(excerpt_file), date], tmp_path)
    assert got.returncode == 0 and got.stderr == ""
    first, _, rest = got.stdout.partition("\n")
    assert first == str(excerpt_file) + ": positions and velocities relative to the Sun, ephemeris axes"
    assert rest == shown.partition("\n")[2]


def test_statuses_and_messages(synthetic_file, tmp_path):
    got = run(["-d", str(synthetic_file), "1e9", "2451545.0x"], tmp_path)
    assert got.returncode == 1 and got.stdout == ""
    assert got.stderr == ("python3 -m vorkane: 1e9: Date out of fund de440 (1549.12.21 - 2650.01.25)\n"
                          "python3 -m vorkane: 2451545.0x: Bad real number in item 1 of list input\n")
    got = run(["2451545.0"], tmp_path)  # no 15502650.440 here
    assert (got.returncode, got.stderr) == (1, "python3 -m vorkane: 15502650.440: No such file or directory\n")
    (tmp_path / "notes.txt").write_text("not a data file\n")
    got = run(["-d", "notes.txt", "2451545.0"], tmp_path)
    assert (got.returncode, got.stdout) == (1, "")
    assert got.stderr in ("python3 -m vorkane: notes.txt: " + vorkane.status_text(refusal) + "\n"
                          for refusal in (-2, -4))  # one line naming the file, no traceback
    assert run([], tmp_path).returncode == 2
    helped = run(["--help"], tmp_path)
    assert helped.returncode == 0 and helped.stdout.startswith("usage: python3 -m vorkane")
