#!/usr/bin/env python3
"""The files of a library call one another one way only.

Reads the symbols of each object in the library (nm): what it defines and
what it refers to but leaves undefined. A file calls another when it refers
to a function (or data) the other defines. Each file may call only files
listed before it, in the order the library's CMakeLists.txt lists its
sources; so no two files can call each other. The one exception is named
with --hooks shared.cpp:backend.cpp: a file shared by several backends may
call the routines the backend's file supplies for it (and that file the
shared one). Prints the file-to-file call graph, and every call to a file
listed later, and exits non-zero on any.

  one_way_calls.py --nm <nm> --library <lib.a> [--hooks a.cpp:b.cpp]... <source>...

The sources may also come as one argument separated by semicolons (a CMake
list).
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

# nm --portability -A: "lib.a[member.o]: symbol type [value size]".
LINE = re.compile(r'^.*\[(?P<member>[^\]]+)\]: (?P<symbol>\S+) (?P<type>\S)')
UNDEFINED = {'U', 'w', 'v'}


def read_symbols(nm, library):
    """{object: (defined, undefined)} from the archive."""
    output = subprocess.run([nm, '--portability', '-A', library], check=True,
                            capture_output=True, text=True).stdout
    objects = {}
    for line in output.splitlines():
        match = LINE.match(line)
        if not match:
            continue
        defined, undefined = objects.setdefault(match['member'], (set(), set()))
        kind = match['type']
        if kind in UNDEFINED:
            undefined.add(match['symbol'])
        elif kind.isupper():
            # Global definitions only: a local one cannot be called from
            # another file.
            defined.add(match['symbol'])
    return objects


def demangled(symbols):
    names = sorted(symbols)
    filt = shutil.which('c++filt')
    if not filt or not names:
        return names
    result = subprocess.run([filt], input='\n'.join(names), check=True,
                            capture_output=True, text=True).stdout
    return result.splitlines()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--nm', required=True)
    parser.add_argument('--library', required=True)
    parser.add_argument('--hooks', action='append', default=[],
                        help='shared.cpp:backend.cpp, a shared file and the '
                             'backend file that supplies its hooks')
    parser.add_argument('sources', nargs='+')
    args = parser.parse_args()
    hooks = {tuple(pair.split(':', 1)) for pair in args.hooks}

    order = [os.path.basename(s) for arg in args.sources for s in arg.split(';') if s]
    objects = read_symbols(args.nm, args.library)
    failures = []

    by_source = {}
    for source in order:
        member = source + '.o'
        if member not in objects:
            failures.append(f'{source}: no object {member} in {args.library}')
        else:
            by_source[source] = objects[member]
    for member in sorted(objects):
        if member[:-2] not in order:
            failures.append(f'{member}: in the library but not in the list of sources')

    owner = {}
    for source, (defined, _) in by_source.items():
        for symbol in defined:
            owner.setdefault(symbol, set()).add(source)

    # calls[a][b]: the symbols file a takes from file b.
    calls = {}
    for source, (defined, undefined) in by_source.items():
        for symbol in undefined - defined:
            for target in owner.get(symbol, ()):
                if target != source:
                    calls.setdefault(source, {}).setdefault(target, set()).add(symbol)

    print('Files bottom-up, each with the files it calls:')
    for source in order:
        targets = calls.get(source, {})
        print(f'  {source} -> {", ".join(sorted(targets, key=order.index)) or "(none)"}')
        for target in sorted(targets, key=order.index):
            for name in demangled(targets[target]):
                print(f'      {target}: {name}')

    for source, targets in calls.items():
        for target, symbols in targets.items():
            if (source, target) in hooks:
                continue
            if order.index(target) > order.index(source):
                names = ', '.join(demangled(symbols))
                failures.append(f'{source} calls {target}, listed after it: {names}')
                if source in calls.get(target, {}):
                    failures.append(f'{source} and {target} call each other')

    if not calls:
        failures.append('no calls between the files found: the symbols were not read')

    for failure in failures:
        print(f'one_way_calls: {failure}', file=sys.stderr)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
