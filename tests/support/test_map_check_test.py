"""The test map's check on a made-up map and test list: it finds each
pattern of the Tests column, expands the Wine shorthands, and names a
pattern that finds no test."""

import unittest

import test_map_check

MAP = """# Where each behaviour is tested

| Behaviour | Tests | Folder |
|---|---|---|
| the notice | `swarm.StartupNotice`, `wine*.ReturnAndEscape` | swarm, wine |
| the release | `release\\.`, `release.zip*.FromWindowsZip` | release |

## Shared jobs

| Job | Helper |
|---|---|
| not a behaviour | `not.a.test` |
"""

NAMES = ["swarm.StartupNotice.Shows", "wine64.ReturnAndEscape.DismissTheNotice",
         "wine32.ReturnAndEscape.DismissTheNotice", "release.deb.lintian",
         "release.zip64.FromWindowsZip.Runs"]


class TestMapCheck(unittest.TestCase):
    def test_reads_the_patterns_of_the_behaviour_table_alone(self):
        self.assertEqual(test_map_check.behaviour_patterns(MAP), [
            ("the notice", "swarm.StartupNotice"), ("the notice", "wine*.ReturnAndEscape"),
            ("the release", "release\\."), ("the release", "release.zip*.FromWindowsZip")])

    def test_every_pattern_found_passes(self):
        rows = test_map_check.behaviour_patterns(MAP)
        self.assertEqual(test_map_check.unmatched(rows, NAMES, ["64"]), [])

    def test_names_each_pattern_that_finds_no_test(self):
        rows = test_map_check.behaviour_patterns(MAP)
        # No 32-bit zip test is registered, and the notice's test is gone.
        names = [name for name in NAMES if not name.startswith("swarm.")]
        self.assertEqual(test_map_check.unmatched(rows, names, ["64", "32"]), [
            ("the notice", "swarm.StartupNotice"),
            ("the release", "release.zip32.FromWindowsZip")])

    def test_a_row_without_tests_is_an_error(self):
        with self.assertRaises(ValueError):
            test_map_check.behaviour_patterns(MAP.replace(
                "`swarm.StartupNotice`, `wine*.ReturnAndEscape`", "none yet"))


if __name__ == "__main__":
    unittest.main()
