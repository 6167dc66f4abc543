#!/usr/bin/env python3
"""Whole-process start-up of the window, from exec to the first paint.

Runs each given executable RUNS times, interleaved so that all see the same
machine load, with VREL_QUIT_AFTER_FIRST_PAINT set (the window quits at its
first paint), and prints the median wall time and the median peak resident
memory (the child's rusage) of each. With --floor EXE (build/bin/vrel-floor,
a bare Qt Widgets window with two text boxes and twenty buttons) the floor
runs in the same rotation and every other line gets its ratio to it.

Each run starts in a fresh home of its own (settings and data folders), so
the user's settings and kept history play no part; --history N gives that
home a kept history of N lines (as "=" writes them).

Usage: tools/startup_bench.py [--runs N] [--floor EXE] [--history N] EXE [EXE ...]
  e.g. xvfb-run -a python3 tools/startup_bench.py --floor build/bin/vrel-floor build/bin/vrel
Runs on the display of the environment (under Xvfb: xvfb-run -a).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HEADER = "vrel-history 2\n"


def make_home(root, history_lines):
    """A home with the calculator's folders and, if asked, a kept history."""
    config = os.path.join(root, "config")
    data = os.path.join(root, "data")
    os.makedirs(config)
    folder = os.path.join(data, "Tarvenic", "vrel")
    os.makedirs(folder)
    if history_lines:
        with open(os.path.join(folder, "history"), "w", encoding="ascii") as out:
            out.write(HEADER)
            for i in range(history_lines):
                p = i % 97
                out.write(f"{p} [3] 4 = {p ** 4} ; ?\n")
    return {"HOME": root, "XDG_CONFIG_HOME": config, "XDG_DATA_HOME": data,
            "XDG_CACHE_HOME": os.path.join(root, "cache")}


def run_once(exe, env):
    """Wall seconds and peak resident kilobytes of one start-up."""
    t0 = time.perf_counter()
    proc = subprocess.Popen([exe], env=env, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    elapsed = time.perf_counter() - t0
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit(f"{exe} ended with status {proc.returncode}")
    return elapsed, usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--floor", help="the bare Qt window to compare with")
    parser.add_argument("--history", type=int, default=0, help="kept history lines")
    parser.add_argument("exes", nargs="+")
    args = parser.parse_args()

    exes = ([args.floor] if args.floor else []) + args.exes
    root = tempfile.mkdtemp(prefix="vrel-startup-")
    try:
        env = dict(os.environ, VREL_QUIT_AFTER_FIRST_PAINT="1",
                   **make_home(root, args.history))
        times = {exe: [] for exe in exes}
        memory = {exe: [] for exe in exes}
        for exe in exes:  # warm the file cache
            run_once(exe, env)
        for _ in range(args.runs):
            for exe in exes:
                elapsed, rss = run_once(exe, env)
                times[exe].append(elapsed)
                memory[exe].append(rss)
    finally:
        shutil.rmtree(root, ignore_errors=True)

    floor_ms = floor_mb = None
    if args.floor:
        floor_ms = statistics.median(times[args.floor]) * 1000
        floor_mb = statistics.median(memory[args.floor]) / 1024
    for exe in exes:
        t = sorted(times[exe])
        ms = statistics.median(t) * 1000
        mb = statistics.median(memory[exe]) / 1024
        line = (f"{exe}: median {ms:.1f} ms (min {t[0] * 1000:.1f}, max {t[-1] * 1000:.1f}), "
                f"peak RSS {mb:.1f} MB, {args.runs} runs")
        if floor_ms and exe != args.floor:
            line += f"; {ms / floor_ms:.2f}x the floor's time, {mb - floor_mb:+.1f} MB"
        print(line)


if __name__ == "__main__":
    main()
