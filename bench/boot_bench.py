#!/usr/bin/env python3
"""Window boot benchmark: starts the desktop game N times under Xvfb and times each run from the process's
start to the log line "Loading progress: 100%", with the split by stage.

    python3 bench/boot_bench.py [--runs N] [--binary build/default/app/undersea] [--data-dir DIR]
                                [--vs OTHER_BINARY]

Without a display it runs itself again under `xvfb-run -a`, so one X server serves every run. Each run gets a
fresh data folder (a first start) unless --data-dir names one. The stages come from the game's own
"Boot time:" lines (UNDERSEA_BOOT_TIMES=1) and the loading lines, stamped as they arrive on the pipe.
Quote the median; a wide spread or a high load average says the machine was busy. With --vs the two builds
run in turn, A B A B, and the ratio is taken pair by pair, which holds up better on a busy machine.
"""

import argparse
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DONE = "Loading progress: 100%"
# Stage ends in boot order: (label, the text a log line starts with).
STAGES = [
    ("process to first log line", None),
    ("session (store, world)", "Boot time: session "),
    ("boot scene", "Boot time: boot scene "),
    ("SDL video", "Boot time: SDL video "),
    ("window and GL context", "Boot time: window and GL context "),
    ("fonts", "Boot time: fonts "),
    ("ImGui backends", "Boot time: ImGui backends "),
    ("first frame", "Boot time: first frame "),
    ("loading to 100%", DONE),
]
# Off the main thread's path: reported as the time from the start, not as a stage of the chain.
SOUND = ("sound system answered, from the start", "Boot time: audio ")


def load_average():
    try:
        with open("/proc/loadavg") as f:
            return " ".join(f.read().split()[:3])
    except OSError:
        return "?"


def one_run(binary, data_dir, timeout):
    env = dict(os.environ, UNDERSEA_BOOT_TIMES="1")
    env.pop("UNDERSEA_DESKTOP_FRAMES", None)
    start = time.perf_counter()
    proc = subprocess.Popen([binary, "--data-dir", data_dir], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, env=env)
    stamps = {}
    first = None
    buffer = b""
    lines = []
    try:
        while True:
            left = timeout - (time.perf_counter() - start)
            if left <= 0:
                raise RuntimeError("no '%s' within %.0f s" % (DONE, timeout))
            ready, _, _ = select.select([proc.stdout], [], [], left)
            if not ready:
                continue
            chunk = os.read(proc.stdout.fileno(), 65536)
            now = time.perf_counter() - start
            if not chunk:
                raise RuntimeError("the game ended before '%s':\n%s" % (DONE, "\n".join(lines[-20:])))
            buffer += chunk
            *complete, buffer = buffer.split(b"\n")
            for raw in complete:
                line = raw.decode("utf-8", "replace")
                lines.append(line)
                text = line.split(" ", 1)[1] if " " in line else line
                if first is None:
                    first = now
                for _, prefix in STAGES + [SOUND]:
                    if prefix and prefix not in stamps and text.startswith(prefix):
                        stamps[prefix] = now
            if DONE in stamps:
                break
    finally:
        if proc.poll() is None:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(10)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
    stamps[None] = first
    # Each stage's length: from the end of the last stage seen before it.
    split = {}
    previous = 0.0
    for label, prefix in STAGES:
        if prefix in stamps and stamps[prefix] is not None:
            split[label] = stamps[prefix] - previous
            previous = stamps[prefix]
    if SOUND[1] in stamps:
        split[SOUND[0]] = stamps[SOUND[1]]
    return stamps[DONE], split


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--warmup", type=int, default=1)
    parser.add_argument("--binary", default=os.path.join(ROOT, "build/default/app/undersea"))
    parser.add_argument("--data-dir", default=None, help="one data folder for every run (default: a new one each)")
    parser.add_argument("--timeout", type=float, default=30.0)
    parser.add_argument("--vs", default=None, help="a second build of the game to compare with, run in turn")
    args = parser.parse_args()

    if not os.environ.get("DISPLAY"):
        if not shutil.which("xvfb-run"):
            sys.exit("boot_bench: no DISPLAY and no xvfb-run")
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24 -nolisten tcp", sys.executable,
                   os.path.abspath(__file__)] + sys.argv[1:]
        sys.exit(subprocess.call(command))

    print("binary %s, %d runs after %d warm-up, load average %s" % (args.binary, args.runs, args.warmup,
                                                                   load_average()))
    binaries = [args.binary] + ([args.vs] if args.vs else [])
    totals = [[] for _ in binaries]
    splits = []
    for n in range(args.warmup + args.runs):
        for which, binary in enumerate(binaries):
            folder = args.data_dir or tempfile.mkdtemp(prefix="undersea-boot-")
            try:
                total, split = one_run(binary, folder, args.timeout)
            finally:
                if not args.data_dir:
                    shutil.rmtree(folder, ignore_errors=True)
            if n < args.warmup:
                continue
            totals[which].append(total)
            if which == 0:
                splits.append(split)
        if n >= args.warmup:
            print("run %2d: %s" % (n - args.warmup + 1, "  ".join("%6.1f ms" % (t[-1] * 1000.0) for t in totals)))

    def ms(values):
        return "median %6.1f ms  min %6.1f  max %6.1f" % (statistics.median(values) * 1000.0,
                                                          min(values) * 1000.0, max(values) * 1000.0)

    print("to '%s': %s" % (DONE, ms(totals[0])))
    if args.vs:
        print("  --vs %s: %s" % (args.vs, ms(totals[1])))
        ratios = [a / b for a, b in zip(totals[0], totals[1])]
        print("  ratio pair by pair (this / --vs): median %.2f  min %.2f  max %.2f" %
              (statistics.median(ratios), min(ratios), max(ratios)))
    print("split by stage (median of the runs that logged it):")
    for label, _ in STAGES + [SOUND]:
        values = [s[label] for s in splits if label in s]
        if values:
            print("  %-38s %6.1f ms" % (label, statistics.median(values) * 1000.0))
    print("load average after: %s" % load_average())


if __name__ == "__main__":
    main()
