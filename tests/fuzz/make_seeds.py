#!/usr/bin/env python3
"""Writes the soundtrack fuzzer's seed corpus (seeds/): small valid WAV
files of every format the layer plays, a few hundred frames each, made
from a fixed pseudo-random sequence so the files are the same on every run;
and the hand-made hostile files kept beside the fuzzer's finds (crashes/),
each a way in which a file once got past the layer to SDL.

    make_seeds.py [seeds-folder [crashes-folder]]   (default: beside this script)
"""
import os
import struct
import sys

FRAMES = 240
GUID_TAIL = bytes([0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                   0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71])
MS_ADPCM_COEFFICIENTS = [(256, 0), (512, -256), (0, 0), (192, 64),
                         (240, 0), (460, -208), (392, -232)]


def noise(count, seed):
    state = seed
    out = bytearray()
    for _ in range(count):
        state = (state * 1664525 + 1013904223) & 0xFFFFFFFF
        out.append(state >> 24)
    return bytes(out)


def chunk(tag, body):
    pad = b"\0" if len(body) % 2 else b""
    return tag + struct.pack("<I", len(body)) + body + pad


def wav(fmt, data, extra=b""):
    body = b"WAVE" + chunk(b"fmt ", fmt) + extra + chunk(b"data", data)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def plain_format(tag, channels, rate, bits, block_align=None, extension=None):
    block_align = block_align or channels * bits // 8
    fmt = struct.pack("<HHIIHH", tag, channels, rate, rate * block_align, block_align, bits)
    if extension is not None:
        fmt += struct.pack("<H", len(extension)) + extension
    return fmt


def frames_of(tag, channels, rate, bits, seed):
    data = noise(FRAMES * channels * bits // 8, seed)
    if tag == 3:  # floats: real numbers within [-1, 1]
        values = [(b - 128) / 256.0 for b in data[::4]]
        data = struct.pack("<%df" % len(values), *values)
    return wav(plain_format(tag, channels, rate, bits), data)


def extensible(channels, rate, bits, sub_tag, seed):
    block_align = channels * bits // 8
    extension = struct.pack("<HI", bits, 0) + struct.pack("<H", sub_tag) + GUID_TAIL
    fmt = plain_format(0xFFFE, channels, rate, bits, block_align, extension)
    return wav(fmt, noise(FRAMES * block_align, seed))


def ms_adpcm(channels, rate, block_align, blocks, seed):
    samples_per_block = (block_align - 7 * channels) * 8 // (4 * channels) + 2
    extension = struct.pack("<HH", samples_per_block, len(MS_ADPCM_COEFFICIENTS))
    for first, second in MS_ADPCM_COEFFICIENTS:
        extension += struct.pack("<hh", first, second)
    fmt = plain_format(2, channels, rate, 4, block_align, extension)
    data = b""
    for block in range(blocks):
        header = bytes([block % 7] * channels) + struct.pack("<%dh" % channels, *[16] * channels)
        header += struct.pack("<%dh" % (2 * channels), *[0] * (2 * channels))
        data += header + noise(block_align - len(header), seed + block)
    return wav(fmt, data)


def ima_adpcm(channels, rate, block_align, blocks, seed):
    samples_per_block = (block_align - 4 * channels) * 8 // (4 * channels) + 1
    fmt = plain_format(0x11, channels, rate, 4, block_align, struct.pack("<H", samples_per_block))
    data = b""
    for block in range(blocks):
        header = b"".join(struct.pack("<hBB", 0, (block * 11) % 89, 0) for _ in range(channels))
        data += header + noise(block_align - len(header), seed + block)
    return wav(fmt, data)


SEEDS = {
    "pcm8-mono-22050.wav": lambda: frames_of(1, 1, 22050, 8, 1),
    "pcm16-stereo-44100.wav": lambda: frames_of(1, 2, 44100, 16, 2),
    "pcm16-mono-8000.wav": lambda: frames_of(1, 1, 8000, 16, 3),
    "pcm24-stereo-48000.wav": lambda: frames_of(1, 2, 48000, 24, 4),
    "pcm32-mono-96000.wav": lambda: frames_of(1, 1, 96000, 32, 5),
    "float32-stereo-44100.wav": lambda: frames_of(3, 2, 44100, 32, 6),
    "float32-mono-11025.wav": lambda: frames_of(3, 1, 11025, 32, 7),
    "alaw-mono-8000.wav": lambda: frames_of(6, 1, 8000, 8, 8),
    "mulaw-stereo-16000.wav": lambda: frames_of(7, 2, 16000, 8, 9),
    "msadpcm-mono-22050.wav": lambda: ms_adpcm(1, 22050, 256, 3, 10),
    "msadpcm-stereo-44100.wav": lambda: ms_adpcm(2, 44100, 512, 2, 11),
    "imaadpcm-mono-11025.wav": lambda: ima_adpcm(1, 11025, 256, 3, 12),
    "imaadpcm-stereo-44100.wav": lambda: ima_adpcm(2, 44100, 512, 2, 13),
    "extensible-pcm16-6ch-48000.wav": lambda: extensible(6, 48000, 16, 1, 14),
    "extensible-float32-stereo-32000.wav": lambda: extensible(2, 32000, 32, 3, 15),
    "pcm16-stereo-with-list-chunk.wav": lambda: wav(
        plain_format(1, 2, 44100, 16), noise(FRAMES * 4, 16), chunk(b"LIST", b"INFOabc")),
}


def headerless(data_claim):
    """A file that starts at "WAVE", with no RIFF header before it."""
    return b"WAVE" + chunk(b"fmt ", plain_format(1, 2, 44100, 16)) + \
        b"data" + struct.pack("<I", data_claim) + noise(64, 20)


def floats(values, channels=1):
    data = b"".join(struct.pack("<I", v) for v in values)
    return wav(plain_format(3, channels, 44100, 32), data)


def with_data_length(fmt, data):
    return wav(fmt, data)


REPRODUCERS = {
    # The data chunk's claim reached SDL's allocator.
    "headerless-wave-data-claims-4g.wav": lambda: headerless(0xF0000000),
    "headerless-wave-data-claims-2g6.wav": lambda: headerless(0xA0000000),
    # 24-bit samples whose block alignment says 1: SDL read past its buffer.
    "pcm24-block-align-1-silence.wav": lambda: wav(
        plain_format(1, 2, 44100, 24, block_align=1), bytes(600)),
    # Not-a-number and infinite floats: SDL's cast to 16 bits is undefined.
    "float-nan-and-infinity.wav": lambda: floats(
        [0x7FC00000, 0xFF800000, 0x7F800000, 0x7FFFFFFF, 0x3F800000, 0]),
    # Lengths that are no whole frames: SDL's converters read and stored
    # out of alignment.
    "float-stereo-odd-data-length.wav": lambda: with_data_length(
        plain_format(3, 2, 22050, 32), noise(13, 21)),
    "pcm16-data-length-3.wav": lambda: with_data_length(plain_format(1, 1, 11025, 16), b"\1\2\3"),
    "pcm16-stereo-block-align-3.wav": lambda: wav(
        plain_format(1, 2, 8000, 16, block_align=3), noise(30, 22)),
    # A format chunk claiming all of the file, and chunk sizes at 0 and at
    # the largest value.
    "format-chunk-claims-4g.wav": lambda: b"RIFF\0\0\0\0WAVEfmt \xff\xff\xff\xff" + noise(40, 23),
    "empty-chunks-then-data.wav": lambda: wav(
        plain_format(1, 1, 8000, 8), noise(16, 24), chunk(b"junk", b"") * 40),
    "unknown-chunk-claims-4g.wav": lambda: wav(plain_format(1, 1, 8000, 8), b"")[:-8] +
        b"LIST\xff\xff\xff\xff" + noise(32, 25),
    # ADPCM blocks too short for their headers.
    "msadpcm-block-align-7-stereo.wav": lambda: wav(
        plain_format(2, 2, 22050, 4, block_align=7, extension=struct.pack("<HH", 2, 0)),
        noise(28, 26)),
    "imaadpcm-block-align-4.wav": lambda: wav(
        plain_format(0x11, 1, 22050, 4, block_align=4, extension=struct.pack("<H", 1)),
        noise(16, 27)),
}


def write_all(folder, files):
    os.makedirs(folder, exist_ok=True)
    for name, make in sorted(files.items()):
        with open(os.path.join(folder, name), "wb") as out:
            out.write(make())


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    write_all(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "seeds"), SEEDS)
    write_all(sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "crashes"), REPRODUCERS)


if __name__ == "__main__":
    main()
