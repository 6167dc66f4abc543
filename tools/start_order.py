#!/usr/bin/env python3
"""Writes the list of the program's own functions that run until the window's
first paint, one symbol a line, for the link to lay out side by side.

Runs the program under callgrind twice, quitting at its first paint: in a
fresh home and with a kept history of 10,000 lines (the code that reads and
draws the history starts the window too). Functions of the program that ran
in either are listed, sorted, under a header; the link (lld's
--symbol-ordering-file) skips the header's '#' lines.

Usage: tools/start_order.py build/bin/vrel > ui/start_order.txt
Needs valgrind and a display (under Xvfb: xvfb-run -a). Run it again after
a change to what the window does as it opens: a stale list costs only
memory, never a fault.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from startup_bench import make_home  # noqa: E402

HEADER = """\
# The program's own functions that run until the window's first paint, by
# symbol: the link lays them out side by side, so the start pages in little
# of the program's code. Written by tools/start_order.py; a stale line
# costs only memory.
"""

NAME = re.compile(r"^(c?ob|c?fn)=\((\d+)\)(?: (.*))?$")


def functions_run(exe, history_lines):
    """Mangled names of the functions of exe that ran until its first paint."""
    root = tempfile.mkdtemp(prefix="vrel-start-order-")
    try:
        env = dict(os.environ, VREL_QUIT_AFTER_FIRST_PAINT="1",
                   **make_home(os.path.join(root, "home"), history_lines))
        out = os.path.join(root, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no",
                        f"--callgrind-out-file={out}", exe],
                       env=env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        exe_path = os.path.realpath(exe)
        objects, functions = {}, {}
        current, found = None, set()
        with open(out, encoding="utf-8", errors="replace") as data:
            for line in data:
                match = NAME.match(line.rstrip("\n"))
                if not match:
                    continue
                kind, number, name = match.groups()
                table = objects if kind.endswith("ob") else functions
                if name:
                    table[number] = name
                if kind == "ob":
                    current = table[number]
                elif kind == "fn" and current and os.path.realpath(current) == exe_path:
                    found.add(table[number].split("'")[0])
        # Nameless code and the C start-up have no symbol to order by.
        return {f for f in found if not f.startswith("0x") and not f.startswith("(")}
    finally:
        shutil.rmtree(root, ignore_errors=True)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    exe = sys.argv[1]
    names = functions_run(exe, 0) | functions_run(exe, 10000)
    if not names:
        sys.exit(f"no function of {exe} ran: is it built with symbols?")
    sys.stdout.write(HEADER + "".join(f"{name}\n" for name in sorted(names)))


if __name__ == "__main__":
    main()
