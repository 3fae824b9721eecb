#!/usr/bin/env python3
"""Instruction shares from a callgrind output file.

Usage: callgrind_share.py CALLGRIND_OUT PROGRAM_BINARY FRAMES

Sums the self cost (instructions executed, Ir) of every function by the
object it lives in, and for the project's own code by source folder (scene,
shell, Win32 layer, the floor's loop). Own code is told by its source file,
not its object: with instrumentation switched on in the middle of a frame,
callgrind files some of the caller's code under the function it was in
then (the buffer swap, in the preload). Prints the totals per frame and the shares.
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


ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))


def area_of(file):
    """The part of the project a source file belongs to, or None for code
    that is not the project's own (system libraries and headers, and the
    frame-watching preload)."""
    # Our objects are built with absolute source paths; system libraries
    # name theirs relative to their build trees, or not at all ("???").
    if not file.startswith("/"):
        return None
    path = os.path.realpath(file)
    if not path.startswith(ROOT + "/") or "/bench/frame_rate/" in path:
        return None
    for folder, area in (("/swarm/", "scene"), ("/flythrough/", "scene"),
                         ("/shell/", "shell"), ("/platform/", "Win32 layer"),
                         ("/bench/floor/", "floor loop")):
        if folder in path:
            return area
    return "other project code"


def main(out, binary, frames):
    frames = float(frames)
    costs = parse(out)
    total = sum(costs.values())
    by_object = collections.Counter()
    own = collections.Counter()
    for (ob, file, fn), ir in costs.items():
        by_object[os.path.basename(ob)] += ir
        area = area_of(file)
        if area:
            own[area] += ir
    print(f"frames {frames:.0f}; instructions per frame {total / frames:,.0f}")
    own_total = sum(own.values())
    print(f"  {os.path.basename(binary)}'s own code: {own_total / frames:,.0f} per frame, "
          f"{100.0 * own_total / total:.3f} % of all")
    for area, ir in own.most_common():
        print(f"    {area}: {ir / frames:,.0f} per frame, {100.0 * ir / total:.3f} %")
    print("  by object (top 6; ??? is code llvmpipe compiled):")
    for name, ir in by_object.most_common(6):
        print(f"    {name}: {100.0 * ir / total:.2f} %")
    print(f"own_per_frame {own_total / frames:.0f}")


if __name__ == "__main__":
    main(*sys.argv[1:4])
