#!/usr/bin/env python3
"""The layer check on small made-up source trees."""
import importlib.util
import tempfile
import unittest
from pathlib import Path

MODULE_SOURCE = importlib.util.spec_from_file_location(
    "check_layers", Path(__file__).resolve().parent / "check_layers.py")
check_layers = importlib.util.module_from_spec(MODULE_SOURCE)
MODULE_SOURCE.loader.exec_module(check_layers)


class CheckLayersTest(unittest.TestCase):
    def faults(self, files):
        with tempfile.TemporaryDirectory() as root:
            for name, text in files.items():
                path = Path(root) / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text, encoding="utf-8")
            return check_layers.check(Path(root))

    def test_includes_down_the_layers_pass(self):
        self.assertEqual(self.faults({
            "engine/a.h": '#include <vector>\n#include "vrel_version.h"\n',
            "evaluate/b.cpp": '#include "engine/a.h"\n#include "entry/c.h"\n',
            "ui/d.cpp": '#include "evaluate/b.h"\n#include "res/p.h"\n#include "help/h.h"\n',
            "test_support/t.h": '#include "ui/d.h"\n',
            "bench/b.cpp": '#include "cli/k.h"\n#include "ui/d.h"\n',
            "tools/s.cpp": '#include "ui/d.h"\n',
            "cli/x_test.cpp": '#include "test_support/t.h"\n',
        }), [])

    def test_each_upward_include_is_a_fault(self):
        faults = self.faults({
            "engine/a.cpp": '#include "entry/b.h"\n',
            "evaluate/b.cpp": '#include <x>\n  #  include "ui/d.h"\n',
            "cli/c.cpp": '#include "ui/d.h"\n',
            "res/r.cpp": '#include "evaluate/e.h"\n',
        })
        self.assertEqual(sorted(faults), [
            "cli/c.cpp:1: cli/ includes ui/",
            "engine/a.cpp:1: engine/ includes entry/",
            "evaluate/b.cpp:2: evaluate/ includes ui/",
            "res/r.cpp:1: res/ includes evaluate/",
        ])

    def test_test_helpers_only_for_tests(self):
        faults = self.faults({
            "ui/w_test.cpp": '#include "test_support/t.h"\n',
            "ui/w.cpp": '#include "test_support/t.h"\n',
            "bench/b.cpp": '#include "test_support/t.h"\n',
            "test_support/t.h": '#include "cli/k.h"\n',
        })
        self.assertEqual(sorted(faults), [
            "bench/b.cpp:1: bench/ includes test_support/",
            "test_support/t.h:1: test_support/ includes cli/",
            "ui/w.cpp:1: ui/ includes test_support/",
        ])

    def test_a_folder_with_code_it_does_not_know_fails(self):
        faults = self.faults({
            "plugins/p.cpp": "int x;\n",
            "plugins/q.h": "",
            "main.cpp": "int main() {}\n",
            "docs/readme.md": "no code\n",
        })
        self.assertEqual(len(faults), 2, faults)
        self.assertTrue(faults[0].startswith("main.cpp: the folder ./"), faults)
        self.assertTrue(faults[1].startswith("plugins/p.cpp: the folder plugins/"), faults)

    def test_code_in_subfolders_counts_and_build_trees_do_not(self):
        faults = self.faults({
            "engine/deep/a.cpp": '#include "ui/d.h"\n',
            "build/CMakeCache.txt": "",
            "build/moc_x.cpp": '#include "ui/d.h"\n',
            ".hidden/y.cpp": "",
        })
        self.assertEqual(faults, ["engine/deep/a.cpp:1: engine/ includes ui/"])


if __name__ == "__main__":
    unittest.main()
