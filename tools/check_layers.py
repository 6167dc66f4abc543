#!/usr/bin/env python3
"""Checks that the layers point one way: engine <- entry <- evaluate <- (cli, ui).

Every #include "folder/..." of a source file must name its own folder or one
below it; tests may also include the test-only helpers of test_support/.
Prints each include that points upwards and exits 1 if there is any.
"""
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ALLOWED = {
    "engine": {"engine"},
    "entry": {"engine", "entry"},
    "evaluate": {"engine", "entry", "evaluate"},
    "cli": {"engine", "entry", "evaluate", "cli"},
    "res": {"res"},
    "help": {"help"},
    "ui": {"engine", "entry", "evaluate", "res", "help", "ui"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')


def main():
    faults = []
    for folder, allowed in ALLOWED.items():
        for path in sorted((ROOT / folder).glob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            is_test = path.name.endswith("_test.cpp")
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                if target not in ALLOWED and target != "test_support":
                    continue  # a generated header or a library's
                if target in allowed or (is_test and target == "test_support"):
                    continue
                faults.append(f"{path.relative_to(ROOT)}:{number}: {folder}/ includes {target}/")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} upward includes")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
