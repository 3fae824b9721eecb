"""Runs a test script's unittest cases so that CTest tells a skipped script
from a passed one: the browser tests' scripts (tests/web, tests/firefox) and
the site's (tests/site) end with run_cases()."""

import sys
import unittest


def run_cases(argv):
    """Runs the cases of the script __main__ with the unittest options of
    argv, and exits with its verdict."""
    program = unittest.main(argv=argv, module="__main__", exit=False,
                            testRunner=unittest.TextTestRunner(verbosity=2, stream=sys.stdout))
    result = program.result
    # A script whose cases all passed or skipped, with some skipped, is
    # reported in the form CTest's skip pattern looks for; one that failed
    # is not, so that it stays failed.
    if result.wasSuccessful() and result.skipped:
        for test, reason in result.skipped:
            print("[  SKIPPED ] %s: %s" % (test.id(), reason))
    sys.exit(0 if result.wasSuccessful() else 1)
