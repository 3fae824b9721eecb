#!/usr/bin/env python3
"""Summary tables of scripts/bench-frames.sh from its CSV file.

Frame rate: per case the median frames per second of the program and of the
floor with the spread (min..max) over the rounds, and the program/floor
ratio of the medians with the spread of the per-round ratios. A round has two
runs of each side over the same frames (program, floor, floor, program); a
side's figure for the round is its rate over both runs together.
CPU time per frame: the same, from the CPU time of all the process's
threads, which is less disturbed by other work on a shared machine.
Start-up: launch to first frame presented, median and spread over all runs,
for both.
"""
import csv
import statistics
import sys
from collections import defaultdict


def spread(values, digits):
    return f"{min(values):.{digits}f}..{max(values):.{digits}f}"


def combine(runs):
    """One side of one round from its runs over the same number of frames:
    frames per second over all of them (the harmonic mean of the rates) and
    the mean CPU time per frame."""
    rates = [float(r["fps"]) for r in runs]
    fps = len(rates) / sum(1 / f for f in rates) if min(rates) > 0 else 0
    cpu = statistics.mean(float(r["cpu_ms_per_frame"]) for r in runs)
    return {"fps": fps, "cpu_ms_per_frame": cpu}


def main(path):
    rows = list(csv.DictReader(open(path)))
    cases = []
    runs = defaultdict(list)
    for row in rows:
        if row["case"] not in cases:
            cases.append(row["case"])
        runs[(row["case"], row["side"], int(row["round"]))].append(row)
    by = defaultdict(dict)
    for (case, side, round_), group in runs.items():
        by[(case, side)][round_] = combine(group)

    def per_round(case, key):
        """The rounds both sides have, and each side's figure in them."""
        prog = by[(case, "program")]
        flo = by[(case, "floor")]
        common = sorted(set(prog) & set(flo))
        return [prog[r][key] for r in common], [flo[r][key] for r in common]

    print("| case | program fps, median (min..max) | floor fps, median (min..max) "
          "| ratio of medians | per-round ratios (min..max) | rounds |")
    print("|---|---|---|---|---|---|")
    for case in cases:
        pf, ff = per_round(case, "fps")
        if not pf:
            continue
        ratios = [p / f for p, f in zip(pf, ff) if f > 0]
        print(f"| {case} | {statistics.median(pf):.1f} ({spread(pf, 1)}) "
              f"| {statistics.median(ff):.1f} ({spread(ff, 1)}) "
              f"| {statistics.median(pf) / statistics.median(ff):.3f} "
              f"| {spread(ratios, 3)} (median {statistics.median(ratios):.3f}) | {len(pf)} |")

    print()
    print("| case | program CPU ms/frame, median (min..max) | floor CPU ms/frame, median (min..max) "
          "| floor/program of medians | per-round floor/program (min..max) |")
    print("|---|---|---|---|---|")
    for case in cases:
        pc, fc = per_round(case, "cpu_ms_per_frame")
        if not pc or min(pc) <= 0:
            continue
        ratios = [f / p for p, f in zip(pc, fc)]
        print(f"| {case} | {statistics.median(pc):.3f} ({spread(pc, 3)}) "
              f"| {statistics.median(fc):.3f} ({spread(fc, 3)}) "
              f"| {statistics.median(fc) / statistics.median(pc):.3f} "
              f"| {spread(ratios, 3)} (median {statistics.median(ratios):.3f}) |")

    print()
    print("| case | program start-up ms, median (min..max) | floor start-up ms, median (min..max) "
          "| program, notice dismissed to first frame ms |")
    print("|---|---|---|---|")
    # ylvento always starts drawing points, so one start-up row serves it.
    for case in [c for c in cases if c in ("quorvane", "ylvento-points")]:
        prog = [r for r in rows if r["case"] == case and r["side"] == "program"]
        flo = [r for r in rows if r["case"] == case and r["side"] == "floor"]
        ps = [float(r["startup_ms"]) for r in prog]
        fs = [float(r["startup_ms"]) for r in flo]
        after = [float(r["after_notice_ms"]) for r in prog if r["after_notice_ms"]]
        after_text = (f"{statistics.median(after):.1f} ({spread(after, 1)})" if after else "-")
        print(f"| {case} | {statistics.median(ps):.1f} ({spread(ps, 1)}) "
              f"| {statistics.median(fs):.1f} ({spread(fs, 1)}) | {after_text} |")


if __name__ == "__main__":
    main(sys.argv[1])
