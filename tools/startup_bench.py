#!/usr/bin/env python3
"""Whole-process start-up of the window, from exec to the first paint.

Runs each given vrel executable RUNS times, interleaved so that both see the
same machine load, with VREL_QUIT_AFTER_FIRST_PAINT set (the window quits at
its first paint), and prints the median wall time of each.
Usage: tools/startup_bench.py [--runs N] EXE [EXE ...]
Runs on the display of the environment (QT_QPA_PLATFORM=offscreen works).
"""
import os
import statistics
import subprocess
import sys
import time


def main():
    args = sys.argv[1:]
    runs = 21
    if args[:1] == ["--runs"]:
        runs = int(args[1])
        args = args[2:]
    env = dict(os.environ, VREL_QUIT_AFTER_FIRST_PAINT="1")
    times = {exe: [] for exe in args}
    for exe in args:  # warm the file cache
        subprocess.run([exe], env=env, check=True)
    for _ in range(runs):
        for exe in args:
            t0 = time.perf_counter()
            subprocess.run([exe], env=env, check=True)
            times[exe].append(time.perf_counter() - t0)
    for exe in args:
        t = sorted(times[exe])
        print(f"{exe}: median {statistics.median(t) * 1000:.1f} ms "
              f"(min {t[0] * 1000:.1f}, max {t[-1] * 1000:.1f}, {runs} runs)")


if __name__ == "__main__":
    main()
