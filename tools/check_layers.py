#!/usr/bin/env python3
"""Checks that the layers point one way: engine <- entry <- evaluate <- (cli, ui).

Every folder with C++ code is named here with the folders it may include
("folder/..."); tests (*_test.cpp) may also include the test-only helpers of
test_support/. A folder with code that is not named here is a fault too, so
a new folder has to say where it stands. Prints each fault and exits 1 if
there is any.

    check_layers.py [ROOT]   (default: the source tree this script is in)
"""
import re
import sys
from pathlib import Path

CORE = ["engine", "entry", "evaluate"]
ALLOWED = {
    "engine": {"engine"},
    "entry": {"engine", "entry"},
    "evaluate": {"engine", "entry", "evaluate"},
    "cli": {*CORE, "cli"},
    "res": {"res"},
    "help": {"help"},
    "ui": {*CORE, "res", "help", "ui"},
    # Helpers of the tests: anything the tests reach, but no program.
    "test_support": {*CORE, "ui", "test_support"},
    # Benchmarks and tools' programs may use every module, never the tests.
    "bench": {*CORE, "cli", "ui", "res", "help", "bench"},
    "tools": {*CORE, "cli", "ui", "res", "help", "tools"},
}
TEST_ONLY = "test_support"
CODE_SUFFIXES = {".h", ".hpp", ".hxx", ".c", ".cc", ".cpp", ".cxx"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')


def is_build_tree(path):
    return (path / "CMakeCache.txt").exists()


def code_files(root):
    """Every C++ file under root, outside hidden folders and build trees."""
    pending = [root]
    while pending:
        folder = pending.pop()
        for path in sorted(folder.iterdir()):
            if path.name.startswith("."):
                continue
            if path.is_dir():
                if not is_build_tree(path):
                    pending.append(path)
            elif path.suffix in CODE_SUFFIXES:
                yield path


def check(root):
    faults = []
    unknown = set()
    for path in sorted(code_files(root)):
        relative = path.relative_to(root)
        folder = relative.parts[0] if len(relative.parts) > 1 else "."
        if folder not in ALLOWED:
            if folder not in unknown:
                unknown.add(folder)
                faults.append(f"{relative}: the folder {folder}/ has code but no place in the "
                              "layers (name it in tools/check_layers.py)")
            continue
        allowed = ALLOWED[folder]
        is_test = path.name.endswith("_test.cpp")
        text = path.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            if target not in ALLOWED:
                continue  # a generated header or a library's
            if target in allowed or (is_test and target == TEST_ONLY):
                continue
            faults.append(f"{relative}:{number}: {folder}/ includes {target}/")
    return faults


def main(argv):
    root = Path(argv[1]).resolve() if len(argv) > 1 else Path(__file__).resolve().parent.parent
    faults = check(root)
    for fault in faults:
        print(fault)
    print(f"{len(faults)} faults in the layers")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
