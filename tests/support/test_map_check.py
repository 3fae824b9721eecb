"""Checks tests/README.md's map against the tests a build registers: every
pattern a behaviour's row names must find at least one test, as
`ctest -R '<pattern>'` would.

    python3 tests/support/test_map_check.py --map tests/README.md --build-dir build/test

Exits 0 when every pattern finds a test, 1 naming each one that finds none.
Only a build with every area registered (as scripts/test.sh configures it)
can pass; tests/CMakeLists.txt registers the check only in such a build."""

import argparse
import re
import subprocess
import sys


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


def expand(pattern, wine_bits):
    """The map's shorthands: wine* for wine64 and wine32, release.zip* for
    both zips' bitnesses, each for the bitnesses Wine runs here."""
    for short, long in (("wine*", "wine"), ("release.zip*", "release.zip")):
        if pattern.startswith(short):
            return [long + bits + pattern[len(short):] for bits in wine_bits]
    return [pattern]


def registered_tests(build_dir):
    listing = subprocess.run(["ctest", "--test-dir", build_dir, "-N"], check=True,
                             capture_output=True, text=True).stdout
    return re.findall(r"^\s*Test\s+#\d+: (\S+)", listing, re.M)


def unmatched(rows, names, wine_bits):
    missing = []
    for behaviour, pattern in rows:
        for expanded in expand(pattern, wine_bits):
            if not any(re.search(expanded, name) for name in names):
                missing.append((behaviour, expanded))
    return missing


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--map", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--wine-bits", nargs="*", default=["64", "32"],
                        help="the bitnesses Wine runs here (the wine* rows)")
    arguments = parser.parse_args()
    with open(arguments.map, encoding="utf-8") as file:
        rows = behaviour_patterns(file.read())
    names = registered_tests(arguments.build_dir)
    missing = unmatched(rows, names, arguments.wine_bits)
    for behaviour, pattern in missing:
        print("test map: %r names %r, which finds no registered test" % (behaviour, pattern))
    print("test map: %d patterns, %d tests registered, %d patterns find none"
          % (len(rows), len(names), len(missing)))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
