#!/usr/bin/env python3
"""Instruction shares from a callgrind output file.

Usage: callgrind_share.py CALLGRIND_OUT PROGRAM_BINARY FRAMES

Sums the self cost (instructions executed, Ir) of every function by the
object it lives in, and for the program's own binary by source folder
(scene, shell, Win32 layer). Prints the totals per frame and the shares.
Costs on the line after a calls= line are the callee's inclusive cost and
are not counted as self cost.
"""
import collections
import os
import re
import sys


def parse(path):
    names = {"ob": {}, "fl": {}, "fn": {}}
    current = {"ob": "", "fl": "", "fi": "", "fn": ""}
    self_cost = collections.Counter()
    after_calls = False
    define = re.compile(r"^\((\d+)\)(?: (.*))?$")

    def resolve(kind, text):
        m = define.match(text)
        if not m:
            return text
        table = names["fl" if kind in ("fi", "fe", "cfi", "cfl") else kind.lstrip("c")]
        if m.group(2) is not None:
            table[m.group(1)] = m.group(2)
        return table.get(m.group(1), "?")

    events = None
    for line in open(path, errors="replace"):
        line = line.rstrip("\n")
        if not line:
            continue
        c = line[0]
        if c.isdigit() or c in "+-*":
            if after_calls:
                after_calls = False
                continue
            parts = line.split()
            if len(parts) > 1:
                file = current["fi"] or current["fl"]
                self_cost[(current["ob"], file, current["fn"])] += int(parts[1])
            continue
        key, _, value = line.partition("=")
        if key in ("ob", "fl", "fn"):
            current[key] = resolve(key, value)
            if key == "fn":
                current["fi"] = ""
            if key == "fl":
                current["fi"] = ""
        elif key in ("fi", "fe"):
            current["fi"] = resolve(key, value)
        elif key in ("cob", "cfi", "cfl", "cfn"):
            resolve(key, value)
        elif key == "calls":
            after_calls = True
        elif line.startswith("events:"):
            events = line.split()[1:]
    if events and events[0] != "Ir":
        sys.exit("expected Ir as the first event")
    return self_cost


def area_of(file):
    for folder, area in (("/swarm/", "scene"), ("/flythrough/", "scene"),
                         ("/shell/", "shell"), ("/platform/", "Win32 layer")):
        if folder in file:
            return area
    return "other code in the binary (C++ runtime, inlined headers)"


def main(out, binary, frames):
    frames = float(frames)
    costs = parse(out)
    total = sum(costs.values())
    by_object = collections.Counter()
    own = collections.Counter()
    binary = os.path.realpath(binary)
    for (ob, file, fn), ir in costs.items():
        by_object[os.path.basename(ob)] += ir
        if os.path.realpath(ob) == binary:
            own[area_of(file)] += ir
    print(f"frames {frames:.0f}; instructions per frame {total / frames:,.0f}")
    own_total = sum(own.values())
    print(f"  program's own code: {own_total / frames:,.0f} per frame, "
          f"{100.0 * own_total / total:.3f} % of all")
    for area, ir in own.most_common():
        print(f"    {area}: {ir / frames:,.0f} per frame, {100.0 * ir / total:.3f} %")
    print("  by object (top 6):")
    for name, ir in by_object.most_common(6):
        print(f"    {name}: {100.0 * ir / total:.2f} %")
    print(f"own_per_frame {own_total / frames:.0f}")


if __name__ == "__main__":
    main(*sys.argv[1:4])
