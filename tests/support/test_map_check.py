"""Checks tests/README.md's map against the tests a build registers: every
pattern a behaviour's row names must find at least one test, as
`ctest -R '<pattern>'` would.

    python3 tests/support/test_map_check.py --map tests/README.md --build-dir build/test

`{bits}` in a pattern stands for both bitnesses of the Windows builds,
64 and 32: `wine.{bits}.ReturnAndEscape` is `wine.64.ReturnAndEscape` and
`wine.32.ReturnAndEscape`, whatever this machine runs. A build registers
every test, those it cannot run as skipped (their environment names the
reason, DEMOS_TEST_SKIP), so the check passes in any build that names what
the map names; it says how many of the tests the map finds are such.

Exits 0 when every pattern finds a test, 1 naming each one that finds none."""

import argparse
import json
import re
import subprocess
import sys

BITNESSES = ("64", "32")
SKIP_SETTING = "DEMOS_TEST_SKIP="


def behaviour_patterns(text):
    """(behaviour, pattern) for each backticked pattern in the Tests column
    of the map's first table."""
    rows = []
    in_table = False
    for line in text.splitlines():
        if line.startswith("| Behaviour |"):
            in_table = True
            continue
        if in_table and not line.startswith("|"):
            break
        if not in_table or line.startswith("|---"):
            continue
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) != 3:
            raise ValueError("a map row without its three cells: %r" % line)
        behaviour, tests, _folders = cells
        patterns = re.findall(r"`([^`]+)`", tests)
        if not patterns:
            raise ValueError("a behaviour without tests: %r" % behaviour)
        rows.extend((behaviour, pattern) for pattern in patterns)
    if not rows:
        raise ValueError("no behaviour table found")
    return rows


def expand(pattern):
    """The map's shorthand: {bits} for each bitness, 64 and 32."""
    if "{bits}" not in pattern:
        return [pattern]
    return [pattern.replace("{bits}", bits) for bits in BITNESSES]


def registered_tests(listing):
    """{name: reason it is skipped at configure time, or None} from
    `ctest --show-only=json-v1`'s listing."""
    tests = {}
    for test in json.loads(listing)["tests"]:
        reason = None
        for prop in test.get("properties", []):
            if prop["name"] == "ENVIRONMENT":
                for setting in prop["value"]:
                    if setting.startswith(SKIP_SETTING):
                        reason = setting[len(SKIP_SETTING):]
        tests[test["name"]] = reason
    return tests


def matches(rows, names):
    """[(behaviour, expanded pattern, [names it finds])] for every pattern."""
    found = []
    for behaviour, pattern in rows:
        for expanded in expand(pattern):
            found.append((behaviour, expanded, [name for name in names if re.search(expanded, name)]))
    return found


def unmatched(rows, names):
    return [(behaviour, pattern) for behaviour, pattern, hits in matches(rows, names) if not hits]


def skipped_among_found(rows, tests):
    """The tests the map's patterns find that are registered as skipped, and
    the patterns that find only such tests."""
    skipped = set()
    only_skipped = []
    for behaviour, pattern, hits in matches(rows, tests):
        these = [name for name in hits if tests[name] is not None]
        skipped.update(these)
        if hits and len(these) == len(hits):
            only_skipped.append((behaviour, pattern, tests[these[0]]))
    found = {name for _b, _p, hits in matches(rows, tests) for name in hits}
    return found, skipped, only_skipped


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--map", required=True)
    parser.add_argument("--build-dir", required=True)
    arguments = parser.parse_args()
    with open(arguments.map, encoding="utf-8") as file:
        rows = behaviour_patterns(file.read())
    listing = subprocess.run(["ctest", "--test-dir", arguments.build_dir, "--show-only=json-v1"],
                             check=True, capture_output=True, text=True).stdout
    tests = registered_tests(listing)
    missing = unmatched(rows, tests)
    for behaviour, pattern in missing:
        print("test map: %r names %r, which finds no registered test" % (behaviour, pattern))
    found, skipped, only_skipped = skipped_among_found(rows, tests)
    for behaviour, pattern, reason in dict.fromkeys(only_skipped):
        print("test map: %r finds only tests registered as skipped here (%s)" % (pattern, reason))
    print("test map: %d patterns, %d tests registered, %d patterns find none; "
          "of the %d tests the map finds, %d are registered as skipped at configure time"
          % (len(rows), len(tests), len(missing), len(found), len(skipped)))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
