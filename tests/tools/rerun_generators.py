#!/usr/bin/env python3
"""Runs each deterministic art generator again into a scratch folder and fails when its output differs from
the committed file: a hand edit or a generator change that was not rerun shows here.

  rerun_generators.py SOURCE_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

# (generator, the committed file, whether the generator rewrites the file in place)
CASES = [
    ("tools/make_caustics.py", "content/textures/caustics.png", False),
    ("tools/make_sea_floor.py", "content/scenes/Game.json", True),
]


def main():
    source = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        for generator, committed, in_place in CASES:
            expected_path = os.path.join(source, committed)
            out = os.path.join(scratch, os.path.basename(committed))
            if in_place:
                shutil.copyfile(expected_path, out)
            result = subprocess.run([sys.executable, os.path.join(source, generator), out],
                                    capture_output=True, text=True)
            if result.returncode != 0:
                failures.append("{} failed: {}".format(generator, result.stderr.strip()))
                continue
            with open(expected_path, "rb") as f:
                expected = f.read()
            with open(out, "rb") as f:
                actual = f.read()
            if expected != actual:
                failures.append("{} no longer writes {} as committed ({} bytes, now {}); run it and commit"
                                .format(generator, committed, len(expected), len(actual)))
            else:
                print("ok: {} writes {}".format(generator, committed))
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
