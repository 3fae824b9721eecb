"""Reading and comparing call records (the format is described in
call_record.h): per-frame digests first, then, for the first frame that
differs, its calls line by line down to the argument."""

import struct


class RecordError(Exception):
    """A record that cannot be made or read."""


def read_record(path):
    """The record at `path` as (frames, shown, ended): frames lists
    (calls, digest) from frame 1 on, shown maps a call's index to its line
    for the frame written in full, ended tells whether the end line came."""
    frames = []
    shown = {}
    ended = False
    with open(path, encoding="ascii", errors="replace") as text:
        for number, line in enumerate(text, 1):
            words = line.rstrip("\n").split(" ", 3)
            if words[0] == "frame" and len(words) == 4:
                if int(words[1]) != len(frames) + 1:
                    raise RecordError("%s:%d: frame %s out of order" % (path, number, words[1]))
                frames.append((int(words[2]), words[3]))
            elif words[0] == "call" and len(words) == 4:
                shown[int(words[2])] = words[3]
            elif words[0] == "end" and len(words) == 2:
                ended = True
            else:
                raise RecordError("%s:%d: not a record line: %r" % (path, number, line))
    return frames, shown, ended


def first_different_frame(ours, theirs, frames):
    """The first of the first `frames` frames (from 1) whose digest or call
    count differs, or None."""
    for index in range(frames):
        if ours[index] != theirs[index]:
            return index + 1
    return None


def token_value(token):
    """A call line's argument token as a readable value."""
    kind, _, bits = token.partition(":")
    if kind == "d":
        return repr(struct.unpack("<d", bytes.fromhex(bits)[::-1])[0])
    if kind == "f":
        return repr(struct.unpack("<f", bytes.fromhex(bits)[::-1])[0])
    if kind == "e":
        return "0x%X" % int(bits, 16)
    return bits


def describe_difference(our_line, their_line):
    """Names where two calls' lines part: the entry point, or the first
    argument (from 1) that differs with both values."""
    ours = our_line.split(" ")
    theirs = their_line.split(" ")
    if ours[0] != theirs[0]:
        return "%s where the reference calls %s" % (ours[0], theirs[0])
    for index in range(1, max(len(ours), len(theirs))):
        if index >= len(ours) or index >= len(theirs):
            return "%s with %d arguments where the reference passes %d" % (
                ours[0], len(ours) - 1, len(theirs) - 1)
        if ours[index] != theirs[index]:
            return "%s, argument %d: %s (%s) where the reference passes %s (%s)" % (
                ours[0], index, token_value(ours[index]), ours[index],
                token_value(theirs[index]), theirs[index])
    return "%s, the same call" % ours[0]


def first_different_call(our_calls, their_calls):
    """(index, description) of the first call that differs between two
    frames written in full, or None when they are the same."""
    for index in range(max(len(our_calls), len(their_calls))):
        ours = our_calls.get(index)
        theirs = their_calls.get(index)
        if ours == theirs:
            continue
        if ours is None:
            return index, "no call where the reference calls %s" % theirs.split(" ")[0]
        if theirs is None:
            return index, "%s where the reference's frame has ended" % ours.split(" ")[0]
        return index, describe_difference(ours, theirs)
    return None
