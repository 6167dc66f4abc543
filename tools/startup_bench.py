#!/usr/bin/env python3
"""Whole-process start-up of the window, from exec to the first paint.

Runs each given executable RUNS times, interleaved so that all see the same
machine load (each round starting one further along the list), with
VREL_QUIT_AFTER_FIRST_PAINT set (the window prints the monotonic time of its
first paint and quits), and prints of each the median time from exec to the
first paint, the median time of the whole process (its exit included) and
the median peak resident memory (the child's rusage). With --floor EXE (build/bin/vrel-floor,
a bare Qt Widgets window with two text boxes and twenty buttons) the floor
runs in the same rotation and every other line gets its ratio to it.

The runs share a fresh home of their own (settings and data folders), so
the user's settings and kept history play no part; --history N gives that
home a kept history of N lines (as "=" writes them). Several counts
(--history 0,10000,100000) run each program with each in the same rotation,
and every line after the first count tells its cost over the first.

Usage: tools/startup_bench.py [--runs N] [--floor EXE [--floor-size WxH]]
                              [--history N[,N...]] EXE [EXE ...]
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
    """Seconds to the first paint, seconds to the end and peak resident
    kilobytes of one start-up."""
    t0 = time.monotonic_ns()
    proc = subprocess.Popen([exe], env=env, stdout=subprocess.PIPE, text=True)
    out = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    elapsed = (time.monotonic_ns() - t0) / 1e9
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit(f"{exe} ended with status {proc.returncode}")
    painted = [line.split()[1] for line in out.splitlines() if line.startswith("first-paint ")]
    if not painted:
        sys.exit(f"{exe} did not say when it first painted")
    return (int(painted[0]) - t0) / 1e9, elapsed, usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--floor", help="the bare Qt window to compare with")
    parser.add_argument("--history", default="0",
                        type=lambda text: [int(n) for n in text.split(",")],
                        help="kept history lines; several, comma-separated, run in the "
                             "same rotation")
    parser.add_argument("--floor-size", metavar="WxH",
                        help="open the floor window at this size (the calculator's, to tell "
                             "the cost of the window's area from that of its contents)")
    parser.add_argument("exes", nargs="+")
    args = parser.parse_args()

    histories = list(dict.fromkeys(args.history))
    # The floor keeps no history: it runs once a round, in the first home.
    runs = ([(args.floor, histories[0])] if args.floor else []) + [
        (exe, lines) for exe in args.exes for lines in histories]
    root = tempfile.mkdtemp(prefix="vrel-startup-")
    try:
        envs = {}
        for lines in histories:
            env = dict(os.environ, VREL_QUIT_AFTER_FIRST_PAINT="1",
                       **make_home(os.path.join(root, str(lines)), lines))
            if args.floor_size:
                env["VREL_FLOOR_SIZE"] = args.floor_size
            envs[lines] = env
        paint = {run: [] for run in runs}
        whole = {run: [] for run in runs}
        memory = {run: [] for run in runs}
        for exe, lines in runs:  # warm the file cache
            run_once(exe, envs[lines])
        # Each round starts one further along the list: a run's place in the
        # round changes its time, so no program keeps one place.
        for round_ in range(args.runs):
            shift = round_ % len(runs)
            for run in runs[shift:] + runs[:shift]:
                painted, ended, rss = run_once(run[0], envs[run[1]])
                paint[run].append(painted)
                whole[run].append(ended)
                memory[run].append(rss)
    finally:
        shutil.rmtree(root, ignore_errors=True)

    def ms(values):
        return statistics.median(values) * 1000

    def mb(values):
        return statistics.median(values) / 1024

    floor = runs[0] if args.floor else None
    for run in runs:
        exe, lines = run
        t = sorted(paint[run])
        name = exe if run == floor or len(histories) == 1 else f"{exe} ({lines} kept lines)"
        line = (f"{name}: first paint median {ms(t):.1f} ms (min {t[0] * 1000:.1f}, "
                f"max {t[-1] * 1000:.1f}), whole process {ms(whole[run]):.1f} ms, "
                f"peak RSS {mb(memory[run]):.1f} MB, {args.runs} runs")
        if floor and run != floor:
            line += (f"; {ms(t) / ms(paint[floor]):.2f}x the floor's first paint, "
                     f"{ms(whole[run]) / ms(whole[floor]):.2f}x its whole process, "
                     f"{mb(memory[run]) - mb(memory[floor]):+.1f} MB")
        base = (exe, histories[0])
        if lines != histories[0]:
            line += (f"; {ms(t) - ms(paint[base]):+.1f} ms and "
                     f"{mb(memory[run]) - mb(memory[base]):+.1f} MB over "
                     f"{histories[0]} kept lines")
        print(line)


if __name__ == "__main__":
    main()
