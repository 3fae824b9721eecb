#!/usr/bin/env python3
"""The exit code a Windows program's recording is judged by (targets/wine.py)
is the one the probe reports for it, never the status of the Wine loader
that ran the probe: the wineserver kills a process slow to go after it has
ended for Windows, and the loader then ends by SIGKILL whatever the program
returned. Needs no Wine: a shell stands in for the loader.

  wine_exit_code_test.py
"""

import os
import sys
import tempfile
import unittest

# No compiled copies of the modules left in the source tree.
sys.dont_write_bytecode = True

from record_text import RecordError  # noqa: E402
from targets import native, wine  # noqa: E402

SIGKILL = -9


class ReportedExitCode(unittest.TestCase):
    def test_the_probes_last_report_at_a_line_start_is_the_code(self):
        cases = [
            # (loader status, output, code)
            (SIGKILL, "exit code 1\r\n", 1),
            (0, "exit code 1\n", 1),
            (1, "exit code 3221225794\r\n", 3221225794),  # a DLL refused to start
            (SIGKILL, "call record: the exit code 7 is no report\r\nexit code 1\r\n", 1),
            (1, "exit code 2\r\nexit code 1\r\n", 1),
        ]
        for status, output, code in cases:
            with self.subTest(status=status, output=output):
                self.assertEqual(wine.reported_exit_code(status, output), code)

    def test_without_a_report_the_recording_fails_saying_what_ended(self):
        for output in ("", "could not start Z:\\x.exe (error 2)\r\n", "the exit code 1\r\n"):
            with self.subTest(output=output):
                with self.assertRaisesRegex(RecordError, "no exit code .* ended with -9"):
                    wine.reported_exit_code(SIGKILL, output)


class RunProgram(unittest.TestCase):
    """run_program judges the program by the report where it is given a way
    to read one."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="demos-exit-code-")
        self.addCleanup(self.folder.cleanup)

    def run_killed_loader(self, reported, exit_code):
        # Reports the program's code, then dies as a loader the wineserver
        # killed.
        command = ["/bin/sh", "-c", 'echo "exit code %d"; kill -9 $$' % reported]
        native.run_program(command, dict(os.environ), self.folder.name, None, 30, exit_code)

    def test_a_killed_loader_with_a_report_of_one_passes(self):
        self.run_killed_loader(1, wine.reported_exit_code)

    def test_a_report_other_than_one_fails_with_it(self):
        with self.assertRaisesRegex(RecordError, "ended with 2, not 1"):
            self.run_killed_loader(2, wine.reported_exit_code)

    def test_the_loaders_own_status_would_have_failed(self):
        with self.assertRaisesRegex(RecordError, "ended with -9, not 1"):
            self.run_killed_loader(1, None)


if __name__ == "__main__":
    unittest.main()
