#!/usr/bin/env python3
"""Records vrel-keys' output for the golden scripts (cli/golden/scripts.txt).

Writes cli/golden/digests.txt (one FNV-1a 64-bit digest of the output line
per script, in script order) and cli/golden/samples.jsonl (the full output
of the first SAMPLES scripts, for telling which field differs).
Usage: tools/gen_golden.py build/bin/vrel-keys
"""
import subprocess
import sys
from pathlib import Path

SAMPLES = 2000
GOLDEN = Path(__file__).resolve().parent.parent / "cli" / "golden"


def fnv1a64(data: bytes) -> int:
    h = 0xCBF29CE484222325
    for b in data:
        h ^= b
        h = (h * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return h


def main():
    exe = sys.argv[1]
    rows = [line.split("\t", 1) for line in (GOLDEN / "scripts.txt").read_text().splitlines()]
    outputs = [None] * len(rows)
    for layout in ("1", "2"):
        idx = [i for i, (l, _) in enumerate(rows) if l == layout]
        text = "".join(rows[i][1] + "\n" for i in idx)
        res = subprocess.run([exe, "--layout", layout, "--batch"], input=text.encode(),
                             stdout=subprocess.PIPE, check=False)
        lines = res.stdout.split(b"\n")[:-1]
        assert len(lines) == len(idx), (len(lines), len(idx))
        for i, out in zip(idx, lines):
            outputs[i] = out
    with open(GOLDEN / "digests.txt", "w") as f:
        for out in outputs:
            f.write(f"{fnv1a64(out):016x}\n")
    with open(GOLDEN / "samples.jsonl", "wb") as f:
        for out in outputs[:SAMPLES]:
            f.write(out + b"\n")


if __name__ == "__main__":
    main()
