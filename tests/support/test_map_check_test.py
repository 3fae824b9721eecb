"""The test map's check on a made-up map and test list: it finds each
pattern of the Tests column, expands the bitness shorthand to both
bitnesses, names a pattern that finds no test, and counts the tests found
that are registered as skipped."""

import json
import unittest

import test_map_check

MAP = """# Where each behaviour is tested

| Behaviour | Tests | Folder |
|---|---|---|
| the notice | `swarm.StartupNotice`, `wine.{bits}.ReturnAndEscape` | swarm, wine |
| the release | `release\\.`, `release.zip{bits}.FromWindowsZip` | release |

## Shared jobs

| Job | Helper |
|---|---|
| not a behaviour | `not.a.test` |
"""

NAMES = ["swarm.StartupNotice.Shows", "wine.64.ReturnAndEscape.DismissTheNotice",
         "wine.32.ReturnAndEscape.DismissTheNotice", "release.deb.lintian",
         "release.zip64.FromWindowsZip.Runs"]


def listing(tests):
    """What `ctest --show-only=json-v1` says of {name: skip reason or None}."""
    entries = []
    for name, reason in tests.items():
        properties = [{"name": "TIMEOUT", "value": 60.0}]
        environment = ["PYTHONPATH=/somewhere"]
        if reason is not None:
            environment.append("DEMOS_TEST_SKIP=" + reason)
        properties.append({"name": "ENVIRONMENT", "value": environment})
        entries.append({"name": name, "command": ["true"], "properties": properties})
    return json.dumps({"kind": "ctestInfo", "tests": entries})


class TestMapCheck(unittest.TestCase):
    def test_reads_the_patterns_of_the_behaviour_table_alone(self):
        self.assertEqual(test_map_check.behaviour_patterns(MAP), [
            ("the notice", "swarm.StartupNotice"), ("the notice", "wine.{bits}.ReturnAndEscape"),
            ("the release", "release\\."), ("the release", "release.zip{bits}.FromWindowsZip")])

    def test_the_bitness_shorthand_stands_for_both_bitnesses(self):
        self.assertEqual(test_map_check.expand("wine.{bits}.UnderWine"),
                         ["wine.64.UnderWine", "wine.32.UnderWine"])
        self.assertEqual(test_map_check.expand("conformance.wine{bits}"),
                         ["conformance.wine64", "conformance.wine32"])
        self.assertEqual(test_map_check.expand("shell\\."), ["shell\\."])

    def test_every_pattern_found_passes(self):
        rows = test_map_check.behaviour_patterns(MAP)
        names = NAMES + ["release.zip32.FromWindowsZip.Runs"]
        self.assertEqual(test_map_check.unmatched(rows, names), [])

    def test_names_each_pattern_that_finds_no_test(self):
        rows = test_map_check.behaviour_patterns(MAP)
        # No 32-bit zip test is registered, and the notice's test is gone.
        names = [name for name in NAMES if not name.startswith("swarm.")]
        self.assertEqual(test_map_check.unmatched(rows, names), [
            ("the notice", "swarm.StartupNotice"),
            ("the release", "release.zip32.FromWindowsZip")])

    def test_a_row_without_tests_is_an_error(self):
        with self.assertRaises(ValueError):
            test_map_check.behaviour_patterns(MAP.replace(
                "`swarm.StartupNotice`, `wine.{bits}.ReturnAndEscape`", "none yet"))

    def test_reads_the_skip_reasons_from_the_listing(self):
        tests = test_map_check.registered_tests(listing(
            {"swarm.StartupNotice.Shows": None, "wine.32.ReturnAndEscape.DismissTheNotice": "no 32-bit"}))
        self.assertEqual(tests, {"swarm.StartupNotice.Shows": None,
                                 "wine.32.ReturnAndEscape.DismissTheNotice": "no 32-bit"})

    def test_counts_the_skipped_tests_it_finds_and_the_patterns_finding_only_them(self):
        rows = test_map_check.behaviour_patterns(MAP)
        tests = {name: None for name in NAMES}
        tests["wine.32.ReturnAndEscape.DismissTheNotice"] = "no 32-bit build"
        tests["release.zip32.FromWindowsZip.Runs"] = "no 32-bit build"
        # A skipped test the map does not find is not counted.
        tests["web.touch"] = "no pages"
        found, skipped, only_skipped = test_map_check.skipped_among_found(rows, tests)
        self.assertEqual(found, set(tests) - {"web.touch"})
        self.assertEqual(skipped, {"wine.32.ReturnAndEscape.DismissTheNotice",
                                   "release.zip32.FromWindowsZip.Runs"})
        self.assertEqual(only_skipped, [
            ("the notice", "wine.32.ReturnAndEscape", "no 32-bit build"),
            ("the release", "release.zip32.FromWindowsZip", "no 32-bit build")])


if __name__ == "__main__":
    unittest.main()
