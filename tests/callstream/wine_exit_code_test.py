#!/usr/bin/env python3
"""The exit code a Windows program's recording is judged by (targets/wine.py)
is the one Windows gives the program, as the probe writes it to a file of
its own through the Wine launcher (tests/support/wine/run_under_wine.sh):
never the status of the Wine loader that ran the probe (the wineserver
kills a process slow to go after it has ended for Windows, and the loader
then ends by SIGKILL whatever the program returned), nor anything the
program printed.

  wine_exit_code_test.py
      the reader and the judging of a run, without Wine: a shell stands in
      for the loader, and the launcher is the real one.
  wine_exit_code_test.py --windows-dir=<build> --loader=<loader> [--wine-env=NAME=VALUE...]
                         [--wine-locale=NAME=VALUE...]
      a Windows program that prints "exit code <n>" texts and ends with
      another code, run under Wine through the launcher and the probe of
      the build (a Windows build made with DEMOS_TESTS=ON).
"""

import argparse
import os
import sys
import tempfile
import unittest

# No compiled copies of the modules left in the source tree.
sys.dont_write_bytecode = True

from demos_testing import native_program  # noqa: E402
from record_text import RecordError  # noqa: E402
from targets import native, wine  # noqa: E402

SIGKILL = -9
# The program that prints DEMOS_TEST_OUTPUT and ends with DEMOS_TEST_EXIT_CODE.
ENDS_WITH_CODE_PATH = ("tests", "support", "wine", "probe", "ends_with_code.exe")

# A loader that writes the code the probe would, having printed texts that
# look like other reports, and dies as a loader the wineserver killed. It is
# given what the launcher gives the loader: the probe, --run, the program's
# and the code file's Windows paths.
FAKE_LOADER = r"""#!/bin/sh
code_file=$(printf '%%s' "$4" | sed 's/^Z://' | tr '\\' /)
printf 'exit code 7\r\ncall record: the exit code 8 is no report'
printf '%d' > "$code_file"
kill -9 $$
"""


class Folder(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="demos-exit-code-")
        self.addCleanup(folder.cleanup)
        self.folder = folder.name

    def path(self, name, text=None):
        path = os.path.join(self.folder, name)
        if text is not None:
            with open(path, "w") as file:
                file.write(text)
        return path


class ReadExitCode(Folder):
    def test_the_files_number_is_the_code(self):
        for text, code in [("1", 1), ("0", 0), ("3221225794", 3221225794)]:
            with self.subTest(text=text):
                path = self.path("code", text)
                self.assertEqual(wine.read_exit_code(path, SIGKILL, "exit code 2\r\n"), code)

    def test_without_a_number_the_recording_fails_saying_what_ended(self):
        for text in (None, "", "exit code 1", "1\r\n", "12x", "-1", "99999999999"):
            with self.subTest(text=text):
                path = self.path("code-%d" % len(text or "?"), text)
                with self.assertRaisesRegex(RecordError, "no exit code .* ended with -9"):
                    wine.read_exit_code(path, SIGKILL, "exit code 1\r\n")


class RunProgram(Folder):
    """run_program judges the program by the probe's file where it is given
    a way to read it."""

    def run_killed_loader(self, written, judge):
        loader = self.path("loader", FAKE_LOADER % written)
        os.chmod(loader, 0o755)
        code_file = self.path("exit-code")
        command = wine.probed_command(loader, self.path("probe.exe", ""),
                                      self.path("program.exe", ""), code_file)
        native.run_program(command, dict(os.environ), self.folder, None, 30,
                           judge and judge(code_file))

    def test_a_killed_loader_with_a_code_of_one_passes(self):
        self.run_killed_loader(1, wine.exit_code_reader)

    def test_a_code_other_than_one_fails_with_it(self):
        with self.assertRaisesRegex(RecordError, "ended with 2, not 1"):
            self.run_killed_loader(2, wine.exit_code_reader)

    def test_the_loaders_own_status_would_have_failed(self):
        with self.assertRaisesRegex(RecordError, "ended with -9, not 1"):
            self.run_killed_loader(1, None)

    def test_a_code_left_by_an_earlier_run_is_not_read(self):
        # The loader is missing: the launcher fails before the probe runs,
        # and the earlier run's file must be gone.
        code_file = self.path("exit-code", "1")
        command = wine.probed_command(self.path("no-loader"), self.path("probe.exe", ""),
                                      self.path("program.exe", ""), code_file)
        with self.assertRaisesRegex(RecordError, "no exit code"):
            native.run_program(command, dict(os.environ), self.folder, None, 30,
                               wine.exit_code_reader(code_file))


class UnderWine(Folder):
    """A real Windows program whose output holds "exit code <n>" where the
    old reading of the probe's output would have found it."""

    options = None

    def run_under_wine(self, output, code):
        program = os.path.join(self.options.windows_dir, *ENDS_WITH_CODE_PATH)
        probe = os.path.join(self.options.windows_dir, *wine.PROBE_PATH)
        code_file = self.path("exit-code")
        environment = dict(os.environ)
        environment.update(wine.settings_of(self.options.wine_env, "--wine-env"))
        # As the recordings run: under the Russian locale the prefix holds.
        environment.update(wine.settings_of(self.options.wine_locale, "--wine-locale"))
        environment.update({"DEMOS_TEST_OUTPUT": output, "DEMOS_TEST_EXIT_CODE": str(code)})
        status, text = native_program.run(
            wine.probed_command(self.options.loader, probe, program, code_file), self.folder,
            environment, timeout=120)
        return wine.read_exit_code(code_file, status, text), text

    def test_the_code_read_is_the_programs_own(self):
        cases = [
            # (what the program prints, the code it ends with)
            ("exit code 7\n", 3),
            ("call record: the exit code 7 is no report\n", 1),
            ("exit code 2\r\nexit code 1\r\n", 0),
            ("the last line says exit code 5", 6),
            ("exit code 1\n", 3221225794),  # what a DLL that refused to start gives
        ]
        for output, code in cases:
            with self.subTest(output=output, code=code):
                read, text = self.run_under_wine(output, code)
                self.assertEqual(read, code, text)
                # The text did reach the output, where it could have misled.
                last_line = output.splitlines()[-1]
                self.assertIn(last_line, text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--windows-dir", help="Windows build to run under Wine")
    parser.add_argument("--loader", help="Wine's loader for that build's bitness")
    parser.add_argument("--wine-env", action="append", default=[], metavar="NAME=VALUE",
                        help="set for the Wine process (WINEPREFIX...); repeatable")
    parser.add_argument("--wine-locale", action="append", default=[], metavar="NAME=VALUE",
                        help="the Russian locale the prefix holds (LOCPATH, LC_ALL); repeatable")
    options = parser.parse_args()
    if bool(options.windows_dir) != bool(options.loader):
        parser.error("--windows-dir and --loader go together")
    if options.windows_dir:
        UnderWine.options = options
        cases = [UnderWine]
    else:
        cases = [ReadExitCode, RunProgram]
    suite = unittest.TestSuite(unittest.defaultTestLoader.loadTestsFromTestCase(case)
                               for case in cases)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    return 0 if result.wasSuccessful() and result.testsRun > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
