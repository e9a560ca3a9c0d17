#!/usr/bin/env python3
"""The module order checker on small modules built here: `lower`, `upper` above it, and in one case
`top`, a header-only module above both.

Usage: check_module_order_test.py CHECKER CXX AR NM
"""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER, CXX, AR, NM = sys.argv[1:5] if len(sys.argv) >= 5 else (None,) * 4

# The modules' files; each case adds files or replaces some.
BASE = {
    "lower/lower.h": "int lower_value();\n",
    "lower/lower.cc": '#include "kit/lower/lower.h"\nint lower_value() { return 1; }\n',
    "upper/upper.h": "struct Upper { int value; };\nint upper_value();\n",
    "upper/upper.cc": '#include "kit/lower/lower.h"\n#include "kit/upper/upper.h"\n'
                      "int upper_value() { return lower_value() + 1; }\n",
}
CASES = [
    # (name, files added or replaced, exit status, lines the output must hold)
    ("a higher module calls and includes a lower one", {}, 0,
     ["2 modules (2 archives), each calling and including only the ones below it"]),
    ("a lower module calls a higher one",
     {"lower/lower.cc": "int upper_value();\nint lower_value() { return upper_value() - 1; }\n"},
     1, ["lower calls upper, which lies above it: upper_value()",
         "module order: lower upper"]),
    ("a lower module includes a higher one",
     {"lower/lower.cc": '#include "kit/upper/upper.h"\n'
                        "int lower_value() { return sizeof(Upper); }\n"},
     1, ["lower includes upper, which lies above it: lower/lower.cc: kit/upper/upper.h",
         "module order: lower upper"]),
    ("a lower module's tests include a higher one",
     {"lower/tests/lower_test.cc": '#include "kit/upper/upper.h"\n'}, 0,
     ["2 modules (2 archives), each calling and including only the ones below it"]),
    ("a module includes a header-only one above it",
     {"top/top.h": "enum { kTop = 3 };\n",
      "upper/upper.cc": '#include "kit/top/top.h"\nint upper_value() { return kTop; }\n'}, 1,
     ["upper includes top, which lies above it: upper/upper.cc: kit/top/top.h"]),
]
ORDER = ("lower", "upper", "top")


def build_module(root, module):
    """Compiles the module's .cc files (not its tests') into lib<module>.a: the checker's argument
    for the module, without an archive when it has no .cc file."""
    folder = os.path.join(root, "kit", module)
    objects = []
    for name in sorted(os.listdir(folder)):
        if name.endswith(".cc"):
            obj = os.path.join(root, f"{module}-{name}.o")
            subprocess.run([CXX, "-c", "-I", root, "-o", obj, os.path.join(folder, name)],
                           check=True)
            objects.append(obj)
    archive = os.path.join(root, f"lib{module}.a")
    if not objects:
        return module
    subprocess.run([AR, "rcs", archive] + objects, check=True)
    return f"{module}={archive}"


class CheckModuleOrderTest(unittest.TestCase):
    def test_cases(self):
        for name, files, status, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                for path, text in {**BASE, **files}.items():
                    full = os.path.join(root, "kit", path)
                    os.makedirs(os.path.dirname(full), exist_ok=True)
                    with open(full, "w", encoding="utf-8") as out:
                        out.write(text)
                modules = [build_module(root, module) for module in ORDER
                           if os.path.isdir(os.path.join(root, "kit", module))]
                run = subprocess.run([sys.executable, CHECKER, NM,
                                      "--sources", os.path.join(root, "kit")] + modules,
                                     capture_output=True, text=True)
                self.assertEqual(run.returncode, status, run.stdout + run.stderr)
                lines = run.stdout.splitlines()
                for line in expected:
                    self.assertIn(line, lines)
                if status == 0:
                    self.assertEqual(lines, expected)


if __name__ == "__main__":
    if CHECKER is None:
        sys.exit(__doc__)
    unittest.main(argv=sys.argv[:1])
