#!/usr/bin/env python3
"""Tests of unity-batches.py on small source trees made for each case."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).with_name("unity-batches.py")


class UnityBatchesTest(unittest.TestCase):

    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.root = Path(folder.name)
        self.out = self.root / "build"

    def write(self, files):
        for name, text in files.items():
            path = self.root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)

    def run_script(self, *args):
        return subprocess.run([sys.executable, str(SCRIPT), *args, "--root", str(self.root)],
                              capture_output=True, text=True)

    def plan(self, names, *options):
        """The file each source went to ('alone' for one compiled by itself)."""
        done = self.run_script("plan", "--out", str(self.out), "--prefix", "t", *options,
                               *[str(self.root / name) for name in names])
        self.assertEqual(done.returncode, 0, done.stderr)
        files = {}
        for line in done.stdout.splitlines():
            file, path = line.split(" ", 1)
            files[Path(path).name] = "alone" if file == "alone" else Path(file).name
        return files

    def test_sources_that_would_see_each_others_names_go_to_different_files(self):
        self.write({
            "Shared.h": "#pragma once\nint Shared();\n",
            "Other.h": "#pragma once\nstruct Rate { int value; };\n",
            # Both define the helper Scale at file level.
            "a/One.cpp": "namespace {\nint Scale(int v) { return v * 2; }\n}  // namespace\n"
                         "int One() { return Scale(1); }\n",
            "a/Two.cpp": "static int Scale(long v) { return int(v) * 3; }\nint Two() { return Scale(2); }\n",
            # Uses a name that only Three's header declares: it would resolve differently beside Three.
            "a/Three.cpp": "#include \"Other.h\"\nint Three() { Rate r{3}; return r.value; }\n",
            "a/Four.cpp": "int Rate(int v) { return v; }\n",
            # Nothing in common with the others.
            "a/Five.cpp": "#include \"Shared.h\"\nint Five() { return Shared(); }\n",
        })
        files = self.plan(["a/One.cpp", "a/Two.cpp", "a/Three.cpp", "a/Four.cpp", "a/Five.cpp"])
        self.assertNotEqual(files["One.cpp"], files["Two.cpp"])
        self.assertNotEqual(files["Three.cpp"], files["Four.cpp"])
        self.assertEqual(files["Five.cpp"], files["One.cpp"])

    def test_sources_that_change_what_follows_them_compile_alone(self):
        self.write({
            "Widget.h": "#pragma once\n",
            "Qt.cpp": "#include \"Widget.h\"\nclass W {\n  Q_OBJECT\n};\n",
            "Macro.cpp": "#define FAST 1\n#include <vector>\nint Fast() { return FAST; }\n",
            "Maybe.cpp": "#ifdef FAST\n#include \"Widget.h\"\n#endif\nint Maybe() { return 3; }\n",
            "Plain.cpp": "int Plain() { return 1; }\n",
            "Plain2.cpp": "int Plain2() { return 2; }\n",
        })
        files = self.plan(["Qt.cpp", "Macro.cpp", "Maybe.cpp", "Plain.cpp", "Plain2.cpp"])
        self.assertEqual([files[n] for n in ("Qt.cpp", "Macro.cpp", "Maybe.cpp")], ["alone"] * 3)
        self.assertEqual(files["Plain.cpp"], files["Plain2.cpp"])
        self.assertNotEqual(files["Plain.cpp"], "alone")

    def test_sources_with_the_same_using_directives_share_a_file_that_includes_their_headers_first(self):
        self.write({
            "n/Names.h": "#pragma once\nnamespace n {\nint Count();\n}\n",
            "n/More.h": "#pragma once\nnamespace n {\nint More();\n}\n",
            "One.cpp": "#include \"n/Names.h\"\n#include <string>\nusing namespace n;\nint One() { return Count(); }\n",
            "Two.cpp": "#include \"n/More.h\"\nusing namespace n;\nint Two() { return More(); }\n",
            "Three.cpp": "#include \"n/Names.h\"\nint Three() { return n::Count(); }\n",
        })
        files = self.plan(["One.cpp", "Two.cpp", "Three.cpp"])
        self.assertEqual(files["One.cpp"], files["Two.cpp"])
        self.assertEqual(files["Three.cpp"], "alone")
        text = (self.out / files["One.cpp"]).read_text().splitlines()
        self.assertEqual(text, ['#include "../n/Names.h"', "#include <string>", '#include "../n/More.h"',
                                '#include "../One.cpp"', '#include "../Two.cpp"'])

    def test_a_file_undefines_each_sources_macros_and_gives_it_its_test_data(self):
        self.write({
            "x/tests/OneTest.cpp": "#include <vector>\n#define CASE(n) n\nint One() { return CASE(1); }\n",
            "x/tests/TwoTest.cpp": "int Two() { return 2; }\n",
        })
        files = self.plan(["x/tests/OneTest.cpp", "x/tests/TwoTest.cpp"], "--test-data")
        text = (self.out / files["OneTest.cpp"]).read_text().splitlines()
        data = '#define ORV_TEST_DATA ::tree_paths::InSource("x/tests/data")'
        self.assertEqual(text, [
            data, '#include "../x/tests/OneTest.cpp"', "#undef CASE", "#undef ORV_TEST_DATA",
            data, '#include "../x/tests/TwoTest.cpp"', "#undef ORV_TEST_DATA"
        ])

    def test_the_check_names_a_clash_edited_into_a_grouped_source_and_asks_for_a_new_grouping(self):
        self.write({"One.cpp": "int One() { return 1; }\n", "Two.cpp": "int Two() { return 2; }\n"})
        files = self.plan(["One.cpp", "Two.cpp"])
        self.assertEqual(files["One.cpp"], files["Two.cpp"])
        plan = self.out / "t.plan"
        self.assertEqual(self.run_script("check", "--plan", str(plan)).returncode, 0)

        self.write({"Two.cpp": "namespace {\nconst int kOne = 1;\n}\nint Two() { return kOne + 1; }\n",
                    "One.cpp": "constexpr int kOne = 2;\nint One() { return kOne; }\n"})
        done = self.run_script("check", "--plan", str(plan))
        self.assertEqual(done.returncode, 1)
        self.assertIn("may no longer share a file", done.stderr)
        self.assertRegex(done.stderr, r"One\.cpp and .*Two\.cpp: .*kOne")
        self.assertTrue((self.out / "regroup.stamp").exists())


if __name__ == "__main__":
    unittest.main()
