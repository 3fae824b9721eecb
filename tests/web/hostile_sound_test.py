"""Hostile soundtrack files on ylvento's page, fetched and decoded by headless
Chromium: a file far longer than a sound may be (sparse, so nearly free on
disk), a header claiming more than the file holds, a file with no RIFF
header, chunk sizes at their largest, samples that are no numbers and
frames cut short. Each changes nothing the page draws: the frames go on
from the first, the program never ends, the play command's answer settles
to one of those the case allows, and a refusal is said on the console once.

Each case serves a scratch copy of the page's folder with the file in it.

Run as tests/web/CMakeLists.txt registers it: python3 hostile_sound_test.py
--web-dir=... [unittest options] (browser_case.py has the whole line).
"""

import os
import struct

import browser_case
from soundtrack_test import INVALID_FILE, PLAYED, SoundtrackFolderCase
# What the page reads of a sound at most (page.js, as the Linux layer).
SOUND_LIMIT = 64 << 20


def fmt_chunk(tag=1, channels=2, rate=44100, bits=16, block_align=None):
    block_align = block_align if block_align is not None else channels * bits // 8
    body = struct.pack("<HHIIHH", tag, channels, rate, rate * block_align, block_align, bits)
    return b"fmt " + struct.pack("<I", len(body)) + body


def wave(fmt, data, data_claim=None, riff_claim=None):
    claim = len(data) if data_claim is None else data_claim
    body = b"WAVE" + fmt + b"data" + struct.pack("<I", claim) + data
    riff = len(body) if riff_claim is None else riff_claim
    return b"RIFF" + struct.pack("<I", riff) + body


def write(path, data):
    with open(path, "wb") as file:
        file.write(data)


def make_huge(path):
    """A valid header over 160 MiB of (sparse) silence: more than a sound
    may have."""
    write(path, wave(fmt_chunk(), b"", data_claim=0xFFFFFFF0, riff_claim=0xFFFFFFFF))
    os.truncate(path, 44 + (160 << 20))


def make_claims_more(path):
    write(path, wave(fmt_chunk(), bytes(4000), data_claim=0xFFFFFF00))


def make_headerless(path):
    write(path, wave(fmt_chunk(), bytes(4000))[8:])


def make_chunk_claims_everything(path):
    write(path, b"RIFF\xff\xff\xff\xffWAVE" + b"LIST\xff\xff\xff\xff" + bytes(64))


def make_block_align_one(path):
    write(path, wave(fmt_chunk(bits=24, block_align=1), bytes(6000)))


def make_nan_floats(path):
    write(path, wave(fmt_chunk(tag=3, channels=1, bits=32),
                     struct.pack("<I", 0x7FC00000) * 2000))


def make_cut_frames(path):
    write(path, wave(fmt_chunk(), bytes(4001), data_claim=4001)[:-1])


# Each case: its name, how the file is made, the answers it may settle to,
# and a word the console's refusal must hold (None: no refusal of its own).
CASES = [
    ("huge", make_huge, {INVALID_FILE}, "longer than"),
    ("claims more than it holds", make_claims_more, {PLAYED}, None),
    ("no RIFF header", make_headerless, {INVALID_FILE}, None),
    ("a chunk claims everything", make_chunk_claims_everything, {INVALID_FILE}, None),
    ("block alignment 1 for 24 bits", make_block_align_one, {PLAYED, INVALID_FILE}, None),
    ("samples that are no numbers", make_nan_floats, {PLAYED, INVALID_FILE}, None),
    ("a frame cut short", make_cut_frames, {PLAYED}, None),
]


class HostileSoundTest(SoundtrackFolderCase):
    def test_hostile_files_change_nothing_drawn(self):
        for name, make, answers, refusal in CASES:
            with self.subTest(soundtrack=name):
                self.place_soundtrack(make)
                tab = self.open_page("ylvento")
                tab.wait_for("demoPage.frames > 2", 60, "the first frames")
                settled = " || ".join("demoPage.sound.lastResult === %d" % a for a in answers)
                # The answer settles (a huge file is refused from the
                # server's stated length, before the page reads it).
                tab.wait_for("(%s) && demoPage.sound.requests.length > 0" % settled, 120,
                             "an answer in %s" % sorted(answers))
                frames = tab.evaluate("demoPage.frames")
                tab.wait_for("demoPage.frames > %d" % (frames + 10), 60, "frames to go on")
                result = tab.evaluate("demoPage.sound.lastResult")
                self.assertIn(result, answers)
                self.assertIsNone(tab.evaluate("demoPage.exitCode"))
                if hasattr(tab, "console"):
                    errors = [text for _, text in tab.console(("error",))]
                    failed = [t for t in errors if "the play command failed" in t]
                    self.assertEqual(len(failed), 1 if result != PLAYED else 0, errors)
                    if refusal:
                        said = [t for t in errors if refusal in t]
                        self.assertEqual(len(said), 1, errors)
                tab.close()


if __name__ == "__main__":
    browser_case.main()
