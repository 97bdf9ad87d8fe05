#!/usr/bin/env python3
"""Plays a scenario headless and compares its log with the golden one beside it.

  run_scenario.py UNDERSEA SCENARIO      compare SCENARIO's output with SCENARIO minus .scenario plus .log
A SCENARIO minus .scenario plus .save.json beside it is imported first as the stored save document
(undersea --import-save), so a session can start from a known state. A SCENARIO minus .scenario plus
.restart beside it is played next with the same data folder, as a second start of the game; its log follows
a "# restart" line.
With UNDERSEA_UPDATE_GOLDEN=1 the golden log is written instead. The "Time: " line holds the wall clock and
is left out of both. A first line "# exit: N" makes N the expected exit code (default 0).
"""
import os
import re
import subprocess
import sys
import tempfile


def main():
    undersea, scenario = sys.argv[1], sys.argv[2]
    golden = re.sub(r"\.scenario$", ".log", scenario)
    with open(scenario, encoding="utf-8") as f:
        first = f.readline()
    match = re.match(r"#\s*exit:\s*(\d+)", first)
    expected_exit = int(match.group(1)) if match else 0
    save = re.sub(r"\.scenario$", ".save.json", scenario)
    with tempfile.TemporaryDirectory(prefix="undersea_scenario_") as data_dir:
        if os.path.exists(save):
            subprocess.run([undersea, "--import-save", save, "--data-dir", data_dir], check=True)
        run = subprocess.run([undersea, "--headless", "--script", scenario, "--data-dir", data_dir],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600)
        text = run.stdout.decode("utf-8", "replace")
        restart = re.sub(r"\.scenario$", ".restart", scenario)
        if run.returncode == expected_exit and os.path.exists(restart):
            run = subprocess.run([undersea, "--headless", "--script", restart, "--data-dir", data_dir],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600)
            text += "# restart\n" + run.stdout.decode("utf-8", "replace")
    text = text.replace(os.path.dirname(os.path.abspath(scenario)) + os.sep, "")
    lines = [line for line in text.splitlines() if "] INFO Time: " not in line]
    actual = "\n".join(lines) + "\n"
    if run.returncode != expected_exit:
        print(actual)
        sys.exit("exit code %d, expected %d" % (run.returncode, expected_exit))
    if os.environ.get("UNDERSEA_UPDATE_GOLDEN"):
        with open(golden, "w", encoding="utf-8") as f:
            f.write(actual)
        return
    with open(golden, encoding="utf-8") as f:
        expected = f.read()
    if actual != expected:
        import difflib
        sys.stdout.writelines(difflib.unified_diff(expected.splitlines(True), actual.splitlines(True),
                                                   golden, "actual"))
        sys.exit("the log differs from " + golden)


if __name__ == "__main__":
    main()
