#!/usr/bin/env python3
"""scripts/vendored-patch on a fake release and a fake tree that changes one of its files (in a
hunk marked `tessar:` and in one not), adds one and leaves one out. Everything lives in a temporary
folder."""
import hashlib
import io
import os
import subprocess
import sys
import tarfile
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "vendored-patch")

# Far enough apart that the two changes to it make two hunks.
# A marker in the release's own text beside a change does not mark the change: line 18.
RELEASE_MAIN = "".join(f"  line {n}\n" for n in range(1, 21)).replace(
    "  line 18\n", "  line 18 tessar: upstream text\n")
# tests/ is left out of our tree, so the patch does not show it.
RELEASE_FILES = {"src/main.c": RELEASE_MAIN, "README": "the fake release\n",
                 "tests/main_test.c": "  test 1\n"}
OURS_MAIN = (RELEASE_MAIN.replace("  line 3\n", "  line 3\n  /* tessar: a bound */\n")
             .replace("  line 17\n", "  line 17 changed\n"))
# The change to it without a marker, as the patch shows it.
UNMARKED_HUNK = ["@@ -14,7 +15,7 @@", "   line 14", "   line 15", "   line 16", "-  line 17",
                 "+  line 17 changed", "   line 18 tessar: upstream text", "   line 19", "   line 20"]
OUR_FILES = {"src/main.c": OURS_MAIN, "README": "the fake release\n", "CMakeLists.txt": "ours\n"}


def write_release(path):
    with tarfile.open(path, "w:gz") as archive:
        for name, text in RELEASE_FILES.items():
            data = text.encode()
            member = tarfile.TarInfo(f"fake-1.0/{name}")
            member.size = len(data)
            archive.addfile(member, io.BytesIO(data))
    with open(path, "rb") as data:
        return hashlib.sha256(data.read()).hexdigest()


class VendoredPatchTest(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.root = scratch.name
        self.tarball = os.path.join(self.root, "fake-1.0.tar.gz")
        sha256 = write_release(self.tarball)
        self.tree = os.path.join(self.root, "fake")
        for name, text in OUR_FILES.items():
            os.makedirs(os.path.dirname(os.path.join(self.tree, name)), exist_ok=True)
            with open(os.path.join(self.tree, name), "w", encoding="utf-8") as out:
                out.write(text)
        self.write_notes(sha256)
        # The script's own temporary folder goes here, where the test can see that it went.
        self.script_temp = os.path.join(self.root, "script-temp")
        os.mkdir(self.script_temp)

    def write_notes(self, sha256):
        with open(os.path.join(self.tree, "LOCAL_CHANGES.md"), "w", encoding="utf-8") as notes:
            notes.write("# Local changes to fake 1.0\n\n"
                        "- tarball: http://127.0.0.1:9/fake-1.0.tar.gz\n"
                        f"- sha256: `{sha256}` (ours)\n\n## Changes\n- tessar: things\n")

    def run_script(self, *options):
        run = subprocess.run([sys.executable, SCRIPT, *options, "--tree", self.tree, "fake",
                              self.tarball], capture_output=True, text=True,
                             env={**os.environ, "TMPDIR": self.script_temp})
        self.assertEqual(os.listdir(self.script_temp), [], "its temporary folder stayed")
        return run

    def test_patch_holds_our_changes_and_new_files_only(self):
        run = self.run_script()
        self.assertEqual(run.returncode, 0, run.stderr)
        expected = "\n".join([
            "--- /dev/null", "+++ b/CMakeLists.txt", "@@ -0,0 +1 @@", "+ours",
            "--- a/src/main.c", "+++ b/src/main.c",
            "@@ -1,6 +1,7 @@", "   line 1", "   line 2", "   line 3", "+  /* tessar: a bound */",
            "   line 4", "   line 5", "   line 6",
            *UNMARKED_HUNK]) + "\n"
        self.assertEqual(run.stdout, expected)
        # The patch puts the release right again.
        release = os.path.join(self.root, "release")
        with tarfile.open(self.tarball) as archive:
            archive.extractall(release)
        applied = subprocess.run(["patch", "-p1", "-d", os.path.join(release, "fake-1.0")],
                                 input=run.stdout, capture_output=True, text=True)
        self.assertEqual(applied.returncode, 0, applied.stdout + applied.stderr)
        for name, text in OUR_FILES.items():
            with open(os.path.join(release, "fake-1.0", name), encoding="utf-8") as patched:
                self.assertEqual(patched.read(), text, name)

    def test_unmarked_lists_the_hunk_without_marker(self):
        run = self.run_script("--unmarked")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout.splitlines(), [
            "src/main.c " + UNMARKED_HUNK[0], *UNMARKED_HUNK[1:],
            "1 of 2 hunks in release files carry no tessar: in their added lines"])

    def test_stat_counts_lines_and_hunks(self):
        run = self.run_script("--stat")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout.splitlines(), [
            " CMakeLists.txt | +1 -0, 1 hunks (new)",
            " src/main.c     | +2 -1, 2 hunks",
            " 2 files changed, 3 insertions(+), 1 deletions(-), 3 hunks"])

    def test_refuses_a_tarball_of_another_checksum(self):
        self.write_notes("0" * 64)
        run = self.run_script()
        self.assertNotEqual(run.returncode, 0)
        self.assertEqual(run.stdout, "")
        self.assertIn("not the " + "0" * 64, run.stderr)


if __name__ == "__main__":
    unittest.main()
