#!/usr/bin/env python3
"""scripts/run-fuzzers must run every target and then fail when any failed: a build folder of three
stand-in targets (the first finds a problem, the others run clean) is run with a total budget, and
each target must have run, with its share of the budget, and the run must fail naming the first."""
import os
import stat
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
RUN = os.path.join(ROOT, "scripts", "run-fuzzers")

# A stand-in for a libFuzzer binary: records its arguments, and exits as told.
TARGET = """#!/bin/sh
echo "$@" > "$(dirname "$0")/$(basename "$0").ran"
echo "stat::number_of_executed_units: 42" >&2
exit %d
"""


def main():
    failures = []
    with tempfile.TemporaryDirectory(prefix="run-fuzzers-") as build:
        codes = {"fuzz_a": 1, "fuzz_b": 0, "fuzz_c": 0}
        for name, code in codes.items():
            path = os.path.join(build, name)
            with open(path, "w") as f:
                f.write(TARGET % code)
            os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
        result = subprocess.run(["bash", RUN, build, "30"], capture_output=True, text=True)
        if result.returncode == 0:
            failures.append("a failing target did not fail the run:\n" + result.stdout + result.stderr)
        if "fuzz_a" not in result.stderr:
            failures.append("the failing target was not named:\n" + result.stderr)
        for name in codes:
            ran = os.path.join(build, name + ".ran")
            if not os.path.isfile(ran):
                failures.append("%s did not run after an earlier target failed" % name)
                continue
            with open(ran) as f:
                if "-max_total_time=10" not in f.read():
                    failures.append("%s did not get its third of the 30 s budget" % name)

        for name in codes:
            os.remove(os.path.join(build, name))
        empty = subprocess.run(["bash", RUN, build, "30"], capture_output=True, text=True)
        if empty.returncode == 0:
            failures.append("a build without targets passed")
    for f in failures:
        print("FAIL: " + f)
    print("2 case(s), %d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
