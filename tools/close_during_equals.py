#!/usr/bin/env python3
"""A close request from another X client while "=" runs: the window must close
within 200 ms, every time.

Starts an Xvfb display, then ROUNDS times: starts vrel with a fresh home, types
an evaluation that runs for about half a second, presses Return, and 150 ms
later sends WM_DELETE_WINDOW as a window manager would (a ClientMessage from
this process, which is another X client). Passes when the window is gone
within 200 ms of the request each time.
Usage: tools/close_during_equals.py VREL [ROUNDS]
"""
import ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import time


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


def send_delete(x11, display, window):
    protocols = x11.XInternAtom(display, b"WM_PROTOCOLS", False)
    delete = x11.XInternAtom(display, b"WM_DELETE_WINDOW", False)
    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = protocols
    event.xclient.format = 32
    event.xclient.data[0] = delete
    event.xclient.data[1] = 0  # CurrentTime
    x11.XSendEvent(display, window, False, 0, ctypes.byref(event))
    x11.XFlush(display)


def run(args, env):
    return subprocess.run(args, env=env, capture_output=True, text=True).stdout.split()


def main():
    vrel = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        print("close_during_equals: Xvfb and xdotool are needed")
        return 2
    display = ":%d" % (200 + os.getpid() % 500)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stderr=subprocess.DEVNULL)
    failures = 0
    try:
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", LANGUAGE="", LC_ALL="C.UTF-8")
        env.pop("WAYLAND_DISPLAY", None)
        x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.c_void_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        # A busy machine may take a while to bring the display up.
        dpy = None
        deadline = time.monotonic() + 20
        while not dpy and time.monotonic() < deadline:
            dpy = x11.XOpenDisplay(display.encode())
            if not dpy:
                time.sleep(0.1)
        if not dpy:
            print("close_during_equals: no display")
            return 2
        for round_ in range(1, rounds + 1):
            with tempfile.TemporaryDirectory() as home:
                env["HOME"] = home
                env["XDG_CONFIG_HOME"] = os.path.join(home, ".config")
                env["XDG_DATA_HOME"] = os.path.join(home, ".local/share")
                app = subprocess.Popen([vrel], env=env, stderr=subprocess.DEVNULL)
                try:
                    windows = run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                   str(app.pid)], env)
                    if not windows:
                        print("round %d: the window did not show  FAIL" % round_)
                        failures += 1
                        continue
                    window = int(windows[-1])
                    subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], env=env)
                    subprocess.run(["xdotool", "type", "--delay", "5", "1.0001[5]99999999"], env=env)
                    subprocess.run(["xdotool", "key", "Return"], env=env)
                    time.sleep(0.15)
                    start = time.monotonic()
                    send_delete(x11, dpy, window)
                    closed = None
                    while time.monotonic() - start < 2:
                        if not run(["xdotool", "search", "--onlyvisible", "--pid", str(app.pid)],
                                   env) or app.poll() is not None:
                            closed = time.monotonic() - start
                            break
                        time.sleep(0.005)
                    ok = closed is not None and closed <= 0.2
                    failures += 0 if ok else 1
                    shown = "%.0f ms" % (closed * 1000) if closed is not None else "not closed"
                    print("round %d: %s%s" % (round_, shown, "" if ok else "  FAIL"))
                finally:
                    app.kill()
                    app.wait()
    finally:
        xvfb.terminate()
        xvfb.wait()
    print("%d of %d closed within 200 ms" % (rounds - failures, rounds))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
