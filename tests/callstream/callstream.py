#!/usr/bin/env python3
"""Records the OpenGL and GLU calls a program makes, frame by frame, on one
target, and compares them with the reference record of the Linux build:

  callstream.py --target linux --program ylvento --save ref.txt [paths]
  callstream.py --target wine64 --program ylvento --reference ref.txt [paths]

Each program runs a fixed script (frames, and characters typed after set
frames) that takes ylvento into every way of drawing. Per-frame digests are
compared; at the first frame that differs, both sides are recorded again
with that frame written in full, and the first call and argument that
differ are named. Exits 0 when every frame agrees, 1 otherwise.

--frames runs a shorter prefix of the script (a slow emulated target);
--flip-red and --expect-difference make the check prove on itself that one
bit of one colour is seen and named.
"""

import argparse
import atexit
import copy
import os
import shutil
import sys
import tempfile

# No compiled copies of the modules left in the source tree.
sys.dont_write_bytecode = True

from record_text import (RecordError, first_different_call, first_different_frame,  # noqa: E402
                         read_record)
from targets import native  # noqa: E402

# Frames and the characters typed after them. ylvento: lines at 41, the
# triangle strip at 51 for four frames (slow to draw where drawing is
# emulated), lines and points again, the wrap below 0 (-1, 3, then 0) and
# above 2, the aim nudged both ways; later the aim's own new target at frame
# 1000, lines and a hundred frames of the triangle strip, then an
# out-of-range mode that draws nothing until a key brings it back.
# Everything that touches a way of drawing lies in the first 150 frames,
# which a slow target may run alone.
SCRIPTS = {
    "ylvento": (3000, "40:q,50:q,54:a,60:a,70:a,80:q,85:qq,100:w,110:ww,120:s,"
                      "1500:q,1700:q,1800:qq,1900:a,2500:sss,2900:w"),
    "quorvane": (1000, "100:qaws"),
}

TARGETS = {
    "linux": native.record_linux,
    "arm64": native.record_arm64,
}


def load_optional_targets():
    """The targets whose recorders need more than this machine's programs."""
    try:
        from targets import wine
        TARGETS.update(wine.TARGETS)
    except ImportError:
        pass
    try:
        from targets import browser
        TARGETS.update(browser.TARGETS)
    except ImportError:
        pass


def options_of(arguments):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--target", required=True)
    parser.add_argument("--program", required=True, choices=sorted(SCRIPTS))
    parser.add_argument("--save", help="keep the record here (the reference)")
    parser.add_argument("--reference", help="the reference record to compare with")
    parser.add_argument("--reference-linux-dir",
                        help="the Linux programs the reference was recorded from, when "
                             "another Linux build is checked (default: --linux-dir)")
    parser.add_argument("--frames", type=int, help="record only this many frames of the script")
    parser.add_argument("--timeout", type=int, default=600, help="seconds for one recording")
    parser.add_argument("--flip-red", help="frame:call whose red gets its last bit flipped")
    parser.add_argument("--expect-difference",
                        help="pass only when the check finds this difference (its start)")
    native.add_options(parser)
    for module in ("wine", "browser"):
        try:
            __import__("targets." + module, fromlist=["add_options"]).add_options(parser)
        except ImportError:
            pass
    options = parser.parse_args(arguments)
    # The programs run in a folder of their own: paths are made absolute.
    for name, value in vars(options).items():
        if name.endswith(("_dir", "preload", "notice", "reference", "save")) and value:
            setattr(options, name, os.path.abspath(value))
    if bool(options.save) == bool(options.reference):
        parser.error("give exactly one of --save and --reference")
    return options


def settings_for(program, frames, show, flip_red=None):
    script_frames, keys = SCRIPTS[program]
    frames = frames or script_frames
    kept = [step for step in keys.split(",") if int(step.split(":")[0]) < frames]
    settings = {"DEMOS_CALLS_FRAMES": str(frames), "DEMOS_CALLS_KEYS": ",".join(kept)}
    if show:
        settings["DEMOS_CALLS_SHOW"] = str(show)
    if flip_red:
        settings["DEMOS_CALLS_FLIP_RED"] = flip_red
    return frames, settings


def record(target, program, frames, show, options, flip_red=None):
    """Records the program on the target; the record's path, in a folder
    that lasts as long as this process."""
    frames, settings = settings_for(program, frames, show, flip_red)
    folder = tempfile.mkdtemp(prefix="demos-calls-%s-%s-" % (target, program))
    atexit.register(shutil.rmtree, folder, ignore_errors=True)
    path = os.path.join(folder, "calls.txt")
    settings["DEMOS_CALLS_OUT"] = path
    TARGETS[target](program, settings, folder, options, options.timeout)
    if not os.path.exists(path):
        raise RecordError("%s on %s left no record" % (program, target))
    recorded, _, ended = read_record(path)
    if len(recorded) != frames or not ended:
        raise RecordError("%s on %s recorded %d frames of %d%s" % (
            program, target, len(recorded), frames, "" if ended else " and no end"))
    return path


def name_difference(frame, options):
    """Records both sides again up to the first differing frame, that frame
    in full, and names the first call that differs."""
    ours = record(options.target, options.program, frame, frame, options, options.flip_red)
    reference_options = copy.copy(options)
    reference_options.linux_dir = options.reference_linux_dir or options.linux_dir
    theirs = record("linux", options.program, frame, frame, reference_options)
    _, our_calls, _ = read_record(ours)
    _, their_calls, _ = read_record(theirs)
    found = first_different_call(our_calls, their_calls)
    if found is None:
        return "frame %d: its digest differs, but recorded again in full it does not" % frame
    index, description = found
    return "frame %d, call %d %s" % (frame, index, description)


def check(options):
    reference, _, _ = read_record(options.reference)
    frames = options.frames or SCRIPTS[options.program][0]
    if len(reference) < frames:
        raise RecordError("the reference holds %d frames, %d are to be compared" % (
            len(reference), frames))
    path = record(options.target, options.program, frames, 0, options, options.flip_red)
    recorded, _, _ = read_record(path)
    frame = first_different_frame(recorded, reference, frames)
    if frame is None:
        calls = sum(count for count, _ in recorded)
        print("%s on %s: %d frames, %d calls, every frame's digest equal to the reference's "
              "(frame %d: %s)" % (options.program, options.target, frames, calls, frames,
                                  recorded[-1][1]))
        return None
    difference = name_difference(frame, options)
    print("%s on %s departs from the reference at %s" % (options.program, options.target,
                                                         difference))
    return difference


def main(arguments):
    load_optional_targets()
    options = options_of(arguments)
    if options.target not in TARGETS:
        print("callstream: no recorder for the target %s" % options.target, file=sys.stderr)
        return 2
    try:
        if options.save:
            path = record(options.target, options.program, options.frames, 0, options)
            shutil.move(path, options.save)
            frames, _, _ = read_record(options.save)
            print("%s on %s: %d frames recorded into %s" % (options.program, options.target,
                                                           len(frames), options.save))
            return 0
        difference = check(options)
    except RecordError as failure:
        print("callstream: %s" % failure, file=sys.stderr)
        return 1
    if options.expect_difference:
        if difference and difference.startswith(options.expect_difference):
            print("the difference was found where it was made")
            return 0
        print("callstream: expected the difference \"%s\"" % options.expect_difference,
              file=sys.stderr)
        return 1
    return 0 if difference is None else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
