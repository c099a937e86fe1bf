#!/usr/bin/env python3
"""scripts/fuzz.sh --all MINUTES over a tree of two made-up targets, with
cmake and dpkg-query standing in and fuzz programs that note their
arguments: every target runs for MINUTES minutes with the options given,
one that finds a failing input does not stop the next, and the run ends by
naming it (status 1); a MINUTES that is not a whole positive number is
refused with the usage (status 2)."""
import os
import pathlib
import shutil
import subprocess
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "fuzz.sh"


def write_program(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text("#!/bin/sh\n" + text)
    path.chmod(0o755)


class FuzzAllRun(unittest.TestCase):
    def setUp(self):
        self.top = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.top)
        (self.top / "scripts").mkdir()
        shutil.copy(SCRIPT, self.top / "scripts" / "fuzz.sh")
        for target in ("alpha", "beta"):
            (self.top / "fuzz" / "seeds" / target).mkdir(parents=True)
        (self.top / "fuzz" / "corpus_seeds.py").write_text("import sys\nsys.exit(0)\n")
        tools = self.top / "tools"
        write_program(tools / "cmake", "exit 0\n")
        write_program(tools / "dpkg-query", "echo 'install ok installed'\n")
        programs = self.top / "build" / "fuzz" / "fuzz"
        # alpha finds a failing input; beta runs cleanly.
        write_program(programs / "fuzz_alpha", 'echo "$@" > "$0.args"\nexit 1\n')
        write_program(programs / "fuzz_beta", 'echo "$@" > "$0.args"\nexit 0\n')
        self.programs = programs
        self.env = dict(os.environ, PATH=f"{tools}:{os.environ['PATH']}")

    def run_script(self, *arguments):
        return subprocess.run(["bash", str(self.top / "scripts" / "fuzz.sh"), *arguments], env=self.env,
                              capture_output=True, text=True, timeout=60)

    def test_every_target_runs_and_those_that_failed_are_named(self):
        result = self.run_script("--all", "2", "-runs=7")
        self.assertEqual(result.returncode, 1, result.stderr)
        for target in ("alpha", "beta"):
            arguments = (self.programs / f"fuzz_{target}.args").read_text().split()
            self.assertIn("-max_total_time=120", arguments)
            self.assertIn("-runs=7", arguments)
        self.assertIn("failing inputs found by: alpha ", result.stderr)
        self.assertNotIn("beta (in", result.stderr)

    def test_a_clean_run_succeeds(self):
        write_program(self.programs / "fuzz_alpha", "exit 0\n")
        result = self.run_script("--all", "1")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("every target ran 1 minute(s)", result.stderr)

    def test_minutes_must_be_a_whole_positive_number(self):
        for minutes in ("0", "00", "x", "1.5", ""):
            result = self.run_script("--all", minutes)
            self.assertEqual(result.returncode, 2, minutes)
            self.assertIn("--all MINUTES", result.stderr)
            self.assertFalse((self.programs / "fuzz_alpha.args").exists())


if __name__ == "__main__":
    unittest.main()
