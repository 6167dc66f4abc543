#!/usr/bin/env python3
"""Keys typed as fast as people type, under X with real key events: none may
be lost, whatever "=" is doing meanwhile.

Starts an Xvfb display and vrel in a fresh home whose kept history holds
HISTORY lines (10,000 by default), types LINES lines "i+7" Return with xdotool
at DELAY ms a key in one go, quits, and reads the kept history back: passes
when its newest LINES lines are the typed ones with their right results, in
order. With --note PNG it then types "2^^" in a fresh window and saves a
screenshot of the window with the status bar's note.
Usage: tools/type_ahead_check.py VREL [--lines 60] [--delay 20] [--history 10000]
                                      [--note PNG]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HEADER = "vrel-history 2\n"
FIRST = 201  # three digits: a lost or doubled digit shows in the line


def make_home(root, history_lines):
    data = os.path.join(root, "data")
    folder = os.path.join(data, "Tarvenic", "vrel")
    os.makedirs(folder)
    os.makedirs(os.path.join(root, "config"))
    with open(os.path.join(folder, "history"), "w", encoding="ascii") as out:
        out.write(HEADER)
        for i in range(history_lines):
            p = i % 97
            out.write(f"{p} [3] 4 = {p ** 4} ; ?\n")
    return os.path.join(folder, "history"), {
        "HOME": root, "XDG_CONFIG_HOME": os.path.join(root, "config"), "XDG_DATA_HOME": data,
        "XDG_CACHE_HOME": os.path.join(root, "cache")}


def run(args, env):
    return subprocess.run(args, env=env, capture_output=True, text=True).stdout.split()


def start(vrel, env):
    app = subprocess.Popen([vrel], env=env, stderr=subprocess.DEVNULL)
    windows = run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(app.pid)], env)
    if not windows:
        app.kill()
        app.wait()
        return None, None
    window = windows[-1]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env)
    time.sleep(0.5)  # the kept history loaded and the window settled
    return app, window


def quit_app(app, env):
    subprocess.run(["xdotool", "key", "ctrl+q"], env=env)
    try:
        app.wait(timeout=20)
    except subprocess.TimeoutExpired:
        app.kill()
        app.wait()


def type_lines(vrel, env, args):
    with tempfile.TemporaryDirectory() as home:
        history, paths = make_home(home, args.history)
        env = dict(env, **paths)
        app, _ = start(vrel, env)
        if app is None:
            print("type_ahead_check: the window did not show")
            return 2
        # One xdotool run keeps the pace; "\r" types Return ("\n" Linefeed).
        text = "".join(f"{i}+7\r" for i in range(FIRST, FIRST + args.lines))
        began = time.monotonic()
        subprocess.run(["xdotool", "type", "--delay", str(args.delay), text], env=env)
        typed = time.monotonic() - began
        time.sleep(1.0)  # the last "=" lands
        if args.shot:
            subprocess.run(["import", "-window", "root", args.shot], env=env)
        quit_app(app, env)
        with open(history, encoding="utf-8") as kept:
            lines = kept.read().splitlines()[1:]
    new = lines[args.history:]
    expected = [f"{i} [1] 7 = {i + 7}" for i in range(FIRST, FIRST + args.lines)]
    right = sum(1 for got, want in zip(new, expected) if got.split(" ; ")[0] == want)
    wrong = [got for got, want in zip(new, expected) if got.split(" ; ")[0] != want]
    print(f"typed {args.lines} lines at {args.delay} ms a key in {typed:.1f} s over a kept "
          f"history of {args.history} lines")
    print(f"kept history: {len(lines)} lines, {len(new)} new, {right} of {args.lines} right")
    for line in wrong[:10]:
        print("  wrong: " + line)
    return 0 if right == args.lines and len(new) == args.lines else 1


def note_screenshot(vrel, env, png):
    with tempfile.TemporaryDirectory() as home:
        _, paths = make_home(home, 0)
        env = dict(env, **paths)
        app, window = start(vrel, env)
        if app is None:
            print("type_ahead_check: the window did not show")
            return 2
        subprocess.run(["xdotool", "type", "--delay", "50", "2^^"], env=env)
        time.sleep(0.5)
        subprocess.run(["import", "-window", window, png], env=env)
        quit_app(app, env)
    print("note screenshot: " + png)
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("vrel")
    parser.add_argument("--lines", type=int, default=60)
    parser.add_argument("--delay", type=int, default=20)
    parser.add_argument("--history", type=int, default=10000)
    parser.add_argument("--note", help="a PNG of the window after typing 2^^")
    parser.add_argument("--shot", help="a PNG of the screen after the typed lines")
    args = parser.parse_args()
    vrel = os.path.abspath(args.vrel)
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        print("type_ahead_check: Xvfb and xdotool are needed")
        return 2
    display = ":%d" % (200 + os.getpid() % 500)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stderr=subprocess.DEVNULL)
    try:
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", LANGUAGE="",
                   LC_ALL="C.UTF-8")
        env.pop("WAYLAND_DISPLAY", None)
        deadline = time.monotonic() + 20
        while subprocess.run(["xdotool", "getmouselocation"], env=env,
                             capture_output=True).returncode != 0:
            if time.monotonic() > deadline:
                print("type_ahead_check: no display")
                return 2
            time.sleep(0.1)
        status = type_lines(vrel, env, args)
        if args.note:
            status = max(status, note_screenshot(vrel, env, os.path.abspath(args.note)))
        return status
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    sys.exit(main())
